// The board against the scene on the real levels: shot after shot, the board kept alongside
// the grid lands each shot as the grid does, and holds what the grid holds.
#include "game/rules/board.h"
#include "levels/levels.h"
#include "rules_fixture.h"

namespace rulestest {
namespace {

class BoardAlongsideGrid : public RulesTest, public ::testing::WithParamInterface<int> {
 protected:
  void LoadLevel(std::int32_t nLevel) {
    Game::CLevels::SetCurrentLevel(nLevel);
    const engine::RoutineHandle hLoad = grid->StartRoutine(grid->CoLoadLevel());
    for (int n = 0; n < 20000 && !hLoad.Done(); ++n) engine.RunFrame();
    ASSERT_TRUE(hLoad.Done());
  }

  // An empty cell of the field a shot could settle in: in row 0 or beside a bubble.
  std::vector<CGrid::POS> Landable() const {
    std::vector<CGrid::POS> rCells;
    for (int r = 0; r < CConst::TOTAL_ARENA_ROWS; ++r) {
      for (int c = 0; c < CConst::TOTAL_ARENA_COLUMNS; ++c) {
        const CGrid::POS s{c, r};
        if (!CGrid::IsCellOnField(s) || grid->GetBubbleInGridAtPos(s) != nullptr) continue;
        bool bHangs = r == 0;
        for (int d = 0; d < 6 && !bHangs; ++d) bHangs = grid->GetBubbleInGridAtPos(CGrid::GetTouchingBubble(s, d));
        if (bHangs) rCells.push_back(s);
      }
    }
    return rCells;
  }
};

TEST_P(BoardAlongsideGrid, LandsEveryShotAsTheGridDoes) {
  const int nLevel = GetParam();
  LoadLevel(nLevel);
  Game::Rules::CBoard sBoard = grid->Board();
  ASSERT_EQ(Game::Rules::RowTexts(sBoard), Rows());
  engine::Random sPick(static_cast<std::uint64_t>(nLevel) + 1);
  for (int nShot = 0; nShot < 40 && grid->m_bBubblesInGrid > 0; ++nShot) {
    const std::vector<CGrid::POS> rCells = Landable();
    ASSERT_FALSE(rCells.empty());
    const CGrid::POS sCell = rCells[static_cast<std::size_t>(sPick.Range(0, static_cast<int>(rCells.size())))];
    const int nColour = sPick.Range(0, CConst::TOTAL_BUBBLE_COLOURS);
    // The scene draws from the same stream between shots (the shooters' colours, the gems).
    sBoard.m_sRandom = engine.playRandom;
    const Game::Rules::SOutcome sOut = Game::Rules::Land(sBoard, {sCell.nColumn, sCell.nRow}, nColour);
    recorder.Clear();
    Land(sCell.nColumn, sCell.nRow, nColour);

    std::vector<std::string> rActs;
    for (const Game::Rules::SAct& sAct : sOut.rActs) rActs.push_back(Game::Rules::ActText(sAct));
    const std::string szShot = "level " + std::to_string(nLevel) + " shot " + std::to_string(nShot);
    ASSERT_EQ(rActs, recorder.acts) << szShot;
    ASSERT_EQ(sOut.nStarPoints, recorder.starPoints) << szShot;
    ASSERT_EQ(sOut.nChainLevel, grid->m_nBubblePopLevel) << szShot;
    ASSERT_EQ(Game::Rules::RowTexts(sBoard), Rows()) << szShot;
    ASSERT_EQ(sBoard.m_nColourCount, grid->m_nGridColourCount) << szShot;
    ASSERT_EQ(sBoard.m_nBubbles, grid->m_bBubblesInGrid) << szShot;
    ASSERT_EQ(sOut.bCleared, grid->m_bBubblesInGrid == 0) << szShot;
    // Long enough for a reveal to end, as it would before the next shot.
    Frames(3);
  }
}

// Every level, so that every kind and every layout the game ships is covered.
INSTANTIATE_TEST_SUITE_P(Levels, BoardAlongsideGrid, ::testing::Range(0, 100));

}  // namespace
}  // namespace rulestest
