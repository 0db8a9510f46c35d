// The level-file reader against its promises: a file it takes has every value in range and a
// layout of whole rows with a colour to shoot at; a file it refuses gets one short line that a
// terminal shows as it is, naming the line.
//
// Input: the text of a level file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "levels/level_file.h"
#include "levels/level_format.h"
#include "levels/levels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view szText(reinterpret_cast<const char*>(data), size);
  std::string szError;
  const std::optional<Game::SLevelFile> sFile = Game::SLevelFile::Parse(szText, szError);
  if (!sFile) {
    FUZZ_CHECK(szError.starts_with("line "), "the message names no line: %.200s", szError.c_str());
    FUZZ_CHECK(szError.size() < 200, "a message of %zu bytes", szError.size());
    for (const char ch : szError) {
      const auto c = static_cast<unsigned char>(ch);
      FUZZ_CHECK(c >= 0x20 && c < 0x7f, "byte %d in the message %.200s", c, szError.c_str());
    }
    return 0;
  }
  FUZZ_CHECK(sFile->nShooters >= 1 && sFile->nShooters <= 999, "shooters %d", sFile->nShooters);
  FUZZ_CHECK(sFile->nStars >= 0 && sFile->nStars <= 1000000, "stars %d", sFile->nStars);
  FUZZ_CHECK(sFile->nGoal == Game::SLevelFile::POP_THE_TOP || sFile->nGoal == Game::SLevelFile::POP_IN_TIME, "goal %d",
             sFile->nGoal);
  for (const char ch : sFile->szHelp) {
    FUZZ_CHECK((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-', "help key byte %d", ch);
  }
  FUZZ_CHECK(sFile->nRows >= 1 && sFile->nRows <= Game::CLevelFormat::TOTAL_ROWS, "rows %d", sFile->nRows);
  FUZZ_CHECK(sFile->szLayout.size() == static_cast<std::size_t>(sFile->nRows) * 22, "layout of %zu bytes, %d rows",
             sFile->szLayout.size(), sFile->nRows);
  // Every row is whole, whatever the section's colours.
  for (std::int32_t nSection = 0; nSection < 10; ++nSection) {
    const Game::CLevelFormat::SLayout sLayout =
        Game::CLevelFormat::Read(sFile->szLayout, Game::CLevels::SectionColourMap(nSection));
    FUZZ_CHECK(sLayout.nRows == sFile->nRows && sLayout.nCompleteRows == sFile->nRows, "rows %d, read %d, complete %d",
               sFile->nRows, sLayout.nRows, sLayout.nCompleteRows);
    FUZZ_CHECK(Game::CLevelFormat::HoldsColour(sLayout), "no coloured bubble in section %d", nSection);
  }
  return 0;
}
