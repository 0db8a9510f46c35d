#include "levels/level_format.h"

#include <algorithm>

namespace Game {

namespace {

// Layouts were first written as 16-bit text, one code unit per character: a character from
// outside the basic plane (4 UTF-8 bytes) took two code units and so two cells, every other
// character one. Continuation bytes belong to the character before them.
std::int32_t CodeUnits(unsigned char ch) {
  if ((ch & 0xC0) == 0x80) return 0;
  if ((ch & 0xF8) == 0xF0) return 2;
  return 1;
}

}  // namespace

CLevelFormat::SLayout CLevelFormat::Read(std::string_view szLayout,
                                         std::span<const std::int32_t, TOTAL_COLOURS> rColourMap) {
  SLayout sLayout;
  // Every cell character comes with a separator in the level files.
  sLayout.rCells.reserve(szLayout.size() / 2);
  std::int32_t nColumn = 0;
  std::int32_t nRow = 0;
  TYPE type = TYPE::COLOURED;
  // Column 10 of an odd row lies outside the field: the text still counts the cell, but no
  // shot could reach a bubble there, so it stays empty.
  const auto fnPlace = [&](TYPE cellType, COLOUR colour) {
    if (nColumn == TOTAL_COLUMNS - 1 && nRow % 2 == 1) return;
    sLayout.rCells.push_back({nColumn, nRow, cellType, colour});
  };

  for (char ch : szLayout) {
    if (nRow >= TOTAL_ROWS) break;

    std::int32_t nCells = 1;
    if (ch == ' ') continue;
    if (ch >= '0' && ch <= '8') {
      fnPlace(type, static_cast<COLOUR>(rColourMap[static_cast<std::size_t>(ch - '0')]));
    } else if (const CBubbleKinds::SKind* rKind = CBubbleKinds::FromLetter(ch)) {
      if (rKind->bColoured) {
        type = rKind->type;
        continue;
      }
      fnPlace(rKind->type, COLOUR::NO_COLOUR);
    } else {
      nCells = CodeUnits(static_cast<unsigned char>(ch));
    }

    for (std::int32_t n = 0; n < nCells && nRow < TOTAL_ROWS; ++n) {
      sLayout.nRows = nRow + 1;
      if (++nColumn == TOTAL_COLUMNS) {
        nColumn = 0;
        ++nRow;
        sLayout.nCompleteRows = nRow;
      }
    }
  }
  return sLayout;
}

bool CLevelFormat::HoldsColour(const SLayout& sLayout) {
  return std::any_of(sLayout.rCells.begin(), sLayout.rCells.end(), [](const SCell& s) { return IsColoured(s.type); });
}

}  // namespace Game
