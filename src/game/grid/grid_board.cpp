// The grid as a board of plain cells, for the rules and the solver.
#include "engine/engine.h"
#include "game/grid/grid.h"

namespace Game {

Rules::CBoard CGridRules::Board() const {
  Rules::CBoard sBoard;
  for (std::int32_t nColumn = 0; nColumn < CConst::TOTAL_ARENA_COLUMNS; ++nColumn) {
    for (std::int32_t nRow = 0; nRow < CConst::TOTAL_ARENA_ROWS; ++nRow) {
      const CBubble* rBubble = GetBubbleInGridAtPos(nColumn, nRow);
      if (rBubble != nullptr) sBoard.Put({nColumn, nRow}, rBubble->Type(), rBubble->Colour());
    }
  }
  sBoard.m_nChainScore = m_nBubblePopScore;
  sBoard.m_nChainLevel = m_nBubblePopLevel;
  sBoard.m_nShootersLeft = m_nShooterTotal;
  sBoard.m_nStars = m_nStarsCounter + m_nStarsPending;
  sBoard.m_nStarsTotal = m_nStarsTotal;
  sBoard.m_sRandom = engine::GetPlayRandom();
  return sBoard;
}

}  // namespace Game
