#include "game/grid/grid_text.h"

#include <cstdint>

#include "game/grid/grid.h"
#include "game/pieces/bubble.h"

namespace Game {

std::vector<std::string> GridRowTexts(const CGridRules& rGrid) {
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
      const char* szKind = "?";
      switch (rBubble->Type()) {
        case CBubble::COLOURED: szKind = "c"; break;
        case CBubble::SWAP: szKind = "w"; break;
        case CBubble::MYSTERY: szKind = "m"; break;
        case CBubble::STONE: szKind = "t-"; break;
        case CBubble::GLASS: szKind = "g-"; break;
        case CBubble::EVIL: szKind = "v-"; break;
        case CBubble::ELECTRIC: szKind = "e-"; break;
        case CBubble::SPIKES: szKind = "k-"; break;
      }
      szRow += szKind;
      if (rBubble->IsBubbleColoured()) szRow += std::to_string(static_cast<std::int32_t>(rBubble->Colour()));
    }
    rRows.push_back(std::move(szRow));
  }
  return rRows;
}

}  // namespace Game
