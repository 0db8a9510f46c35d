/*
 * Writes the grid as text in two passes over its cells: one finds the lowest occupied row, the
 * other builds a string per row down to it.
 */
#include "game/grid/grid_text.h"

#include <cstdint>

#include "game/grid/grid.h"
#include "game/pieces/bubble.h"
#include "levels/bubble_kinds.h"

namespace Game {

std::vector<std::string> GridRowTexts(const CGridRules& rGrid) {
  // Stays -1 when no cell holds a bubble, so the second pass is skipped and the result is empty.
  std::int32_t nLowest = -1;
  for (std::int32_t nRow = 0; nRow < CConst::TOTAL_ARENA_ROWS; ++nRow) {
    for (std::int32_t nColumn = 0; nColumn < CConst::TOTAL_ARENA_COLUMNS; ++nColumn) {
      if (rGrid.GetBubbleInGridAtPos(nColumn, nRow) != nullptr) nLowest = nRow;
    }
  }
  std::vector<std::string> rRows;
  for (std::int32_t nRow = 0; nRow <= nLowest; ++nRow) {
    std::string szRow;
    for (std::int32_t nColumn = 0; nColumn < CConst::TOTAL_ARENA_COLUMNS; ++nColumn) {
      if (nColumn > 0) szRow += ' ';
      const CBubble* rBubble = rGrid.GetBubbleInGridAtPos(nColumn, nRow);
      if (rBubble == nullptr) {
        szRow += "..";
        continue;
      }
      szRow += CBubbleKinds::Of(rBubble->Type()).chLetter;
      // A one-digit colour keeps the token two characters wide, like "..", so columns line up.
      szRow += rBubble->IsBubbleColoured() ? std::to_string(static_cast<std::int32_t>(rBubble->Colour())) : "-";
    }
    rRows.push_back(std::move(szRow));
  }
  return rRows;
}

}  // namespace Game
