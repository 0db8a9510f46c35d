// The level-code reader against its promises: a code it takes is a level the level reader
// takes, and its own code reads back as the same level; a code it refuses gets one short line
// a terminal shows as it is.
//
// Input: a level code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "levels/level_code.h"
#include "levels/level_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view szCode(reinterpret_cast<const char*>(data), size);
  std::string szError;
  const std::optional<Game::SLevelFile> sFile = Game::CLevelCode::Decode(szCode, szError);
  if (!sFile) {
    FUZZ_CHECK(szError.starts_with("the level"), "the message names no level code: %.200s", szError.c_str());
    FUZZ_CHECK(szError.size() < 200, "a message of %zu bytes", szError.size());
    for (const char ch : szError) {
      const auto c = static_cast<unsigned char>(ch);
      FUZZ_CHECK(c >= 0x20 && c < 0x7f, "byte %d in the message %.200s", c, szError.c_str());
    }
    return 0;
  }
  std::string szFault;
  FUZZ_CHECK(Game::SLevelFile::Parse(Game::CLevelCode::FileText(*sFile), szFault), "its file is refused: %.200s",
             szFault.c_str());
  const std::optional<std::string> szAgain = Game::CLevelCode::Encode(*sFile, szFault);
  FUZZ_CHECK(szAgain.has_value(), "a level read from a code has none: %.200s", szFault.c_str());
  FUZZ_CHECK(*szAgain == szCode, "the code reads back as another: %.200s", szAgain->c_str());
  return 0;
}
