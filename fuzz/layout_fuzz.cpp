// The layout reader against its promises: at most 200 rows, 11 cells a row, nothing outside
// the field, and exactly the bubbles a second, simpler reading of the text finds.
//
// Input: the first byte picks the colour section (modulo 10), the rest is the layout.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "levels/bubble_kinds.h"
#include "levels/level_format.h"
#include "levels/levels.h"

namespace {

using Game::CLevelFormat;
using TYPE = CLevelFormat::TYPE;
using COLOUR = CLevelFormat::COLOUR;
constexpr std::int32_t kColumns = CLevelFormat::TOTAL_COLUMNS;
constexpr std::int32_t kCells = kColumns * CLevelFormat::TOTAL_ROWS;

// How many cells a byte moves on when it makes no bubble: UTF-16 code units, as the
// layouts were first written (a 4-byte character is two units, a continuation byte none).
std::int32_t Units(unsigned char ch) {
  if ((ch & 0xC0) == 0x80) return 0;
  if ((ch & 0xF8) == 0xF0) return 2;
  return 1;
}

// The reading by cell number: the k-th cell of the text is column k % 11 of row k / 11.
struct SExpected {
  std::vector<CLevelFormat::SCell> rCells;
  std::int32_t nCellsRead = 0;
};

SExpected Expect(std::string_view szText, std::span<const std::int32_t, CLevelFormat::TOTAL_COLOURS> rMap) {
  SExpected s;
  TYPE run = TYPE::COLOURED;
  std::int64_t k = 0;
  for (const char c : szText) {
    const auto ch = static_cast<unsigned char>(c);
    if (ch == ' ') continue;
    const Game::CBubbleKinds::SKind* rKind = Game::CBubbleKinds::FromLetter(c);
    if (rKind != nullptr && rKind->bColoured) {
      run = rKind->type;
      continue;
    }
    std::int32_t nUnits = 1;
    bool bBubble = true;
    TYPE type = run;
    COLOUR colour = COLOUR::NO_COLOUR;
    if (rKind != nullptr) {
      type = rKind->type;
    } else if (ch >= '0' && ch <= '8') {
      colour = static_cast<COLOUR>(rMap[ch - '0']);
    } else {
      bBubble = false;
      nUnits = Units(ch);
    }
    if (k >= kCells) break;
    const auto nRow = static_cast<std::int32_t>(k / kColumns);
    const auto nColumn = static_cast<std::int32_t>(k % kColumns);
    if (bBubble && !(nRow % 2 == 1 && nColumn == kColumns - 1)) s.rCells.push_back({nColumn, nRow, type, colour});
    k += nUnits;
  }
  s.nCellsRead = static_cast<std::int32_t>(k < kCells ? k : kCells);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::int32_t nSection = size > 0 ? data[0] % 10 : 0;
  const std::string_view szText = size > 0 ? std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1) : "";
  const auto rMap = Game::CLevels::SectionColourMap(nSection);
  const CLevelFormat::SLayout sLayout = CLevelFormat::Read(szText, rMap);

  FUZZ_CHECK(sLayout.nRows >= 0 && sLayout.nRows <= CLevelFormat::TOTAL_ROWS, "rows %d", sLayout.nRows);
  FUZZ_CHECK(sLayout.nCompleteRows <= sLayout.nRows && sLayout.nRows - sLayout.nCompleteRows <= 1,
             "rows %d, complete %d", sLayout.nRows, sLayout.nCompleteRows);
  std::array<std::int32_t, CLevelFormat::TOTAL_ROWS> nPerRow{};
  std::array<std::int32_t, Game::CBubbleKinds::TOTAL> nPerType{};
  for (std::size_t n = 0; n < sLayout.rCells.size(); ++n) {
    const CLevelFormat::SCell& s = sLayout.rCells[n];
    FUZZ_CHECK(s.nRow >= 0 && s.nRow < sLayout.nRows && s.nColumn >= 0 && s.nColumn < kColumns, "cell %d %d of %d rows",
               s.nColumn, s.nRow, sLayout.nRows);
    FUZZ_CHECK(!(s.nRow % 2 == 1 && s.nColumn == kColumns - 1), "a bubble outside the field at row %d", s.nRow);
    FUZZ_CHECK(
        n == 0 || s.nRow * kColumns + s.nColumn > sLayout.rCells[n - 1].nRow * kColumns + sLayout.rCells[n - 1].nColumn,
        "cell %d %d is not after the one before", s.nColumn, s.nRow);
    FUZZ_CHECK(CLevelFormat::IsColoured(s.type) == (s.colour != COLOUR::NO_COLOUR), "type %d with colour %d",
               static_cast<int>(s.type), static_cast<int>(s.colour));
    FUZZ_CHECK(++nPerRow[static_cast<std::size_t>(s.nRow)] <= kColumns, "row %d holds more than 11 cells", s.nRow);
    ++nPerType[static_cast<std::size_t>(s.type)];
  }

  const SExpected sExpected = Expect(szText, rMap);
  const std::int32_t nRows = (sExpected.nCellsRead + kColumns - 1) / kColumns;
  FUZZ_CHECK(sLayout.nRows == nRows && sLayout.nCompleteRows == sExpected.nCellsRead / kColumns,
             "rows %d (%d complete), expected %d (%d)", sLayout.nRows, sLayout.nCompleteRows, nRows,
             sExpected.nCellsRead / kColumns);
  std::array<std::int32_t, Game::CBubbleKinds::TOTAL> nExpectedPerType{};
  for (const CLevelFormat::SCell& s : sExpected.rCells) ++nExpectedPerType[static_cast<std::size_t>(s.type)];
  for (std::size_t t = 0; t < nPerType.size(); ++t) {
    FUZZ_CHECK(nPerType[t] == nExpectedPerType[t], "%d bubbles of type %zu, expected %d", nPerType[t], t,
               nExpectedPerType[t]);
  }
  FUZZ_CHECK(sLayout.rCells == sExpected.rCells, "the cells differ from the reading by cell number");
  return 0;
}
