// The pop chain over consecutive shots, its star points over time, the combo labels, the swap
// target search, and groups as large as the whole storage.
#include <algorithm>

#include "game/rules/kind_rules.h"
#include "rules_fixture.h"

namespace rulestest {
namespace {

using ChainTest = RulesTest;

TEST_F(ChainTest, ConsecutivePopsBuildTheChainAndAMissBreaksIt) {
  Put({"c0 c0 .. c1 c1 .. c2 c2 c2 c2"});
  struct SShot {
    int nColumn, nColour;
    int nLevel, nPoints, nStars;
    const char* szLabel;  // the combo label shown 0.05 s after the pop, or null
  };
  const SShot kShots[] = {
      {2, 0, 1, 30, 3, nullptr},
      {5, 1, 2, 60, 6, "BONUS\nx2"},
      // Five on the third popping shot: 5 x 30 points and 15 star points.
      {10, 2, 3, 150, 15, "BONUS\nx3"},
      {0, 5, 0, 0, 0, nullptr},
      {1, 5, 0, 0, 0, nullptr},
      // After the miss it starts again at 10 a bubble.
      {2, 5, 1, 30, 3, nullptr},
  };
  int nStarsExpected = 0;
  for (const SShot& s : kShots) {
    SCOPED_TRACE(s.nColumn);
    recorder.Clear();
    const int nScoreBefore = score->GetNumber();
    Land(s.nColumn, 0, s.nColour);
    EXPECT_EQ(grid->m_nBubblePopLevel, s.nLevel);
    EXPECT_EQ(score->GetNumber() - nScoreBefore, s.nPoints);
    EXPECT_EQ(recorder.starPoints, s.nStars);
    nStarsExpected += s.nStars;
    RunFor(0.1f);
    const std::vector<std::string> rLabels = Labels("Fx Bubble Level");
    if (s.szLabel == nullptr) {
      EXPECT_TRUE(rLabels.empty());
    } else {
      EXPECT_EQ(rLabels, std::vector<std::string>{s.szLabel});
    }
    RunFor(2.0f);
  }
  EXPECT_EQ(grid->StarsCounter(), nStarsExpected);
}

TEST_F(ChainTest, TheComboLabelShowsAtTheShotAndTheGroupBurstsInSteps) {
  Put({"c2 c2 c2 c2"});
  grid->m_nBubblePopLevel = 2;
  grid->m_nBubblePopScore = 20;
  Land(4, 0, 2);
  EXPECT_EQ(recorder.acts, (std::vector<std::string>{"pop 4,0 0.050 30", "pop 3,0 0.100 30", "pop 2,0 0.150 30",
                                                     "pop 1,0 0.200 30", "pop 0,0 0.250 30"}));
  RunFor(0.06f);
  const std::vector<engine::SceneObject*> rLabels = Active("Fx Bubble Level");
  ASSERT_EQ(rLabels.size(), 1u);
  // Shown where the shot bubble was: cell (4, 0).
  EXPECT_NEAR(rLabels[0]->GetTransform().Position().x, CGrid::GridToArea({4, 0}).x, 1e-4f);
}

TEST_F(ChainTest, StarPointsArriveOneEveryTenthOfASecond) {
  // A group of four at pop level 3 is worth 12 star points.
  Put({"c6 c6 c6"});
  grid->m_nBubblePopLevel = 2;
  grid->m_nBubblePopScore = 20;
  Land(3, 0, 6);
  EXPECT_EQ(recorder.starPoints, 12);
  EXPECT_EQ(grid->StarsCounter(), 1);  // the first at once
  RunFor(0.05f);
  EXPECT_EQ(grid->StarsCounter(), 1);
  RunFor(0.1f);
  EXPECT_EQ(grid->StarsCounter(), 2);
  RunFor(0.1f);
  EXPECT_EQ(grid->StarsCounter(), 3);
  RunFor(1.5f);
  EXPECT_EQ(grid->StarsCounter(), 12);
}

// Rows from the bottom up holding nBottom, nMiddle and nTop coloured bubbles (and other kinds
// that are never candidates), above a full row that must not be reached.
std::vector<std::string> SwapRows(int nBottom, int nMiddle, int nTop) {
  const auto fnRow = [](int nColoured) {
    std::string szRow;
    for (int c = 0; c < CConst::TOTAL_ARENA_COLUMNS; ++c) {
      if (c > 0) szRow += ' ';
      // Coloured ones first, then a mystery, a swap and a stone in the free cells.
      static const char* const kOthers[] = {"m1", "w2", "t-"};
      szRow += c < nColoured ? "c4" : c - nColoured < 3 ? kOthers[c - nColoured] : "..";
    }
    return szRow;
  };
  return {"c5 c5 c5 c5 c5 c5 c5 c5 c5 c5 c5", fnRow(nTop), fnRow(nMiddle), fnRow(nBottom), ""};
}

TEST_F(ChainTest, SwapTargetsAreTheLowestRowsTakenWholeUntilMoreThanTen) {
  struct SCase {
    int nBottom, nMiddle, nTop;
    std::size_t nCandidates;
    int nTopRowTaken;
  };
  // 8 then 10 (not more than 10) then 19; 8 then 12.
  for (const SCase& s : {SCase{8, 2, 9, 19, 1}, SCase{8, 4, 9, 12, 2}, SCase{2, 1, 1, 15, 0}}) {
    SCOPED_TRACE(s.nCandidates);
    for (int c = 0; c < CConst::TOTAL_ARENA_COLUMNS; ++c) {
      for (int r = 0; r < 5; ++r) grid->RemoveBubbleFromGrid({c, r});
    }
    Put(SwapRows(s.nBottom, s.nMiddle, s.nTop));
    const std::vector<Game::Rules::SPos> rTargets = Game::Rules::SwapTargets(grid->Board());
    ASSERT_EQ(rTargets.size(), s.nCandidates);
    // Bottom row first, each row left to right, only coloured ones.
    EXPECT_EQ(rTargets.front().nRow, 3);
    EXPECT_EQ(rTargets.back().nRow, s.nTopRowTaken);
    for (const Game::Rules::SPos& sPos : rTargets) {
      EXPECT_EQ(grid->GetBubbleInGridAtPos(sPos.nColumn, sPos.nRow)->Type(), CBubble::COLOURED);
    }
    EXPECT_TRUE(
        std::is_sorted(rTargets.begin(), rTargets.end(), [](const Game::Rules::SPos& a, const Game::Rules::SPos& b) {
          return a.nRow != b.nRow ? a.nRow > b.nRow : a.nColumn < b.nColumn;
        }));
  }
}

TEST_F(ChainTest, SwapMarkMovesWithItsNewBubble) {
  // Eleven coloured in the lowest row, hanging on a column of stones: the target is one of
  // them, never the shot above.
  Put({"c1 w3", "t-", "t-", "c2 c2 c2 c2 c2 c2 c2 c2 c2 c2 c2"});
  CBubble* rSwap = grid->GetBubbleInGridAtPos(1, 0);
  engine::SceneObject* rMask = rSwap->mask;
  ASSERT_NE(rMask, nullptr);
  const engine::Vec3 sMaskAt = rMask->GetTransform().Position();
  Land(1, 1, 4);
  ASSERT_EQ(recorder.acts.size(), 1u);
  EXPECT_EQ(recorder.acts[0].rfind("swap 1,0>", 0), 0u);
  EXPECT_EQ(recorder.acts[0].substr(recorder.acts[0].size() - 2), ",3");
  EXPECT_EQ(rSwap->Type(), CBubble::COLOURED);
  EXPECT_EQ(rSwap->mask, nullptr);
  CBubble* rTarget = nullptr;
  for (const auto& rObject : Scene().Objects()) {
    CBubble* b = rObject->GetComponent<CBubble>();
    if (b != nullptr && b->mask == rMask) rTarget = b;
  }
  ASSERT_NE(rTarget, nullptr);
  EXPECT_EQ(rTarget->Type(), CBubble::SWAP);
  EXPECT_EQ(rMask->GetTransform().Parent(), &rTarget->GetTransform());
  const engine::Vec3 sNow = rMask->GetTransform().Position();
  EXPECT_NEAR(sNow.x, sMaskAt.x, 1e-4f);
  EXPECT_NEAR(sNow.y, sMaskAt.y, 1e-4f);
  // Then it glides over to its new bubble.
  RunFor(1.5f);
  EXPECT_NEAR(rMask->GetTransform().LocalPosition().x, 0.0f, 1e-4f);
  EXPECT_NEAR(rMask->GetTransform().LocalPosition().y, 0.0f, 1e-4f);
}

TEST_F(ChainTest, SwapMarkNeverGoesToABubbleThatFallsInTheSameLanding) {
  // The pop cuts the stone and the full row below it loose. Of what stays, only the c5 at
  // the top is a coloured bubble: the eleven lower ones, about to fall, are no targets.
  Put({"c1 c1 w3 c5", "c1", "t-", "c2 c2 c2 c2 c2 c2 c2 c2 c2 c2 c2"});
  Land(1, 1, 1);
  const auto fnStarts = [](const char* szWord) {
    return [szWord](const std::string& szAct) { return szAct.rfind(szWord, 0) == 0; };
  };
  const auto itSwap = std::find_if(recorder.acts.begin(), recorder.acts.end(), fnStarts("swap"));
  ASSERT_NE(itSwap, recorder.acts.end());
  EXPECT_EQ(*itSwap, "swap 2,0>3,0");
  EXPECT_EQ(grid->GetBubbleInGridAtPos(3, 0)->Type(), CBubble::SWAP);
  EXPECT_EQ(std::count_if(recorder.acts.begin(), recorder.acts.end(), fnStarts("fall")), 12);
}

TEST_F(ChainTest, CameraTargetIsTheLowerOfItsResetValueAndTheLowestBubbleWhereItIsNow) {
  grid->m_fLowestBubblePositionAbsolute = -3.0f;
  Put({"c1 c2 c3"});
  Land(5, 0, 4);
  EXPECT_FLOAT_EQ(grid->m_fLowestBubblePositionInGrid, -3.0f);
  // A bubble knocked a little below its cell counts where it is.
  Put({"", "", "", "", "", "c2", "c2", "c2"});
  for (int r = 1; r <= 4; ++r) grid->CreateBubbleInGrid(CBubble::STONE, CColour::NO_COLOUR, {0, r});
  CBubble* rLow = grid->GetBubbleInGridAtPos(0, 7);
  const float fCell = CGrid::GridToArea({0, 7}).y;
  Frames(1);
  rLow->GetTransform().SetPosition({rLow->GetTransform().Position().x, fCell - 0.2f, 0.0f});
  grid->LandBubble({9, 0}, CColour::CYAN);
  EXPECT_LT(grid->m_fLowestBubblePositionInGrid, fCell - 0.19f);
  EXPECT_EQ(grid->m_fLowestBubblePositionInGrid, rLow->GetTransform().Position().y);
}

TEST_F(ChainTest, SwapWithoutAnyColouredBubbleKeepsItsMark) {
  // The shot pops with the two mysteries; no coloured bubble is left for the swap's mark.
  Put({".. m1 m1", ".. w0"});
  Land(2, 1, 1);
  EXPECT_EQ(recorder.acts,
            (std::vector<std::string>{"pop 2,1 0.050 10", "pop 2,0 0.100 10", "pop 1,0 0.150 10", "fall 1,1"}));
  EXPECT_EQ(recorder.types.back(), "SWAP");
}

TEST_F(ChainTest, GroupAsLargeAsTheStoragePopsWithoutOverflow) {
  std::vector<std::string> rRows(CConst::TOTAL_ARENA_ROWS, "c3 c3 c3 c3 c3 c3 c3 c3 c3 c3 c3");
  rRows.back() = "c3 c3 c3 c3 c3 c3 c3 c3 c3 c3 ..";
  Put(rRows);
  ASSERT_EQ(grid->m_bBubblesInGrid, 2199);
  Land(10, 199, 3);
  EXPECT_EQ(recorder.acts.size(), 2200u);
  EXPECT_EQ(recorder.starPoints, 2200);
  EXPECT_EQ(grid->m_bBubblesInGrid, 0);
  EXPECT_EQ(recorder.acts.front(), "pop 10,199 0.050 10");
}

TEST_F(ChainTest, AttachmentSearchReachesAFullStorage) {
  // Stones everywhere: nothing joins the shot, and every bubble hangs on through its neighbours.
  std::vector<std::string> rRows(CConst::TOTAL_ARENA_ROWS, "t- t- t- t- t- t- t- t- t- t- t-");
  rRows.back() = "t- t- t- t- t- t- t- t- t- t- ..";
  Put(rRows);
  Land(10, 199, 3);
  EXPECT_TRUE(recorder.acts.empty());
  EXPECT_EQ(grid->m_bBubblesInGrid, 2200);
  EXPECT_NEAR(grid->m_fLowestBubblePositionInGrid, CGrid::GridToArea({0, 199}).y, 1e-3f);
}

}  // namespace
}  // namespace rulestest
