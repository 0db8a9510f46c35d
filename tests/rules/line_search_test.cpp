// The line search on the play model: a small drawn level it wins with a line the model plays
// back to the same win, the same proof however the search is sliced, and the model's start
// as the grid's load and the squirrel leave it.
#include "game/rules/line_search.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "game/rules/play_model.h"

namespace linesearchtest {
namespace {

using Game::Rules::CLineSearch;
using Game::Rules::CPlayModel;

constexpr std::array<std::int32_t, 9> kColours{0, 1, 2, 3, 4, 5, 6, 7, 8};

// Three colours in three rows hanging from the top.
Game::SLevelFile Drawn(std::int32_t nShooters) {
  Game::SLevelFile sFile;
  sFile.nShooters = nShooters;
  sFile.nStars = 40;
  sFile.szLayout =
      "0 0 0 1 1 1 2 2 2 . . "
      " 0 0 1 1 1 2 2 2 . . ."
      ". 1 1 . . 0 0 . 2 2 . ";
  sFile.nRows = 3;
  return sFile;
}

// Step(n) until the search is over.
void RunInSlices(CLineSearch& rSearch, std::int64_t nSlice) {
  for (int n = 0; n < 1000000 && !rSearch.Step(nSlice); ++n) {
  }
  ASSERT_TRUE(rSearch.Done());
}

TEST(LineSearch, WinsADrawnLevelWithALineTheModelPlaysBack) {
  const Game::SLevelFile sFile = Drawn(20);
  CLineSearch sSearch(sFile, kColours, 3, 50000);
  RunInSlices(sSearch, 2000);
  EXPECT_EQ(sSearch.Progress(), 1.0f);
  const Game::Rules::SProof& sProof = sSearch.Result();
  ASSERT_TRUE(sProof.bWon);
  EXPECT_EQ(sProof.nShotsGiven, 20);
  EXPECT_GE(sProof.nShotsUsed, 1);
  EXPECT_LE(sProof.nShotsUsed, 20);
  ASSERT_EQ(sProof.rLine.size(), static_cast<std::size_t>(sProof.nShotsUsed));
  EXPECT_EQ(sProof.nBubblesLeft, 0);
  EXPECT_EQ(sProof.nSuggestedStars, std::max(10, sProof.nStarPoints / 10 * 10));

  // The model, from the same start, plays the line to the same win.
  CPlayModel sModel(sFile, kColours, 3);
  for (std::size_t n = 0; n < sProof.rLine.size(); ++n) {
    ASSERT_EQ(sModel.End(), CPlayModel::READY) << "shot " << n;
    sModel.Shoot(sProof.rLine[n]);
  }
  EXPECT_EQ(sModel.End(), CPlayModel::WON);
  EXPECT_EQ(sModel.State().sBoard.m_nStars, sProof.nStarPoints);

  // The script waits for the launcher before each shot and for the result dialog at the end.
  const std::string szScript = sProof.Script();
  std::size_t nShots = 0;
  for (std::size_t n = szScript.find("shoot "); n != std::string::npos; n = szScript.find("shoot ", n + 1)) ++nShots;
  EXPECT_EQ(nShots, sProof.rLine.size());
  EXPECT_EQ(szScript.rfind("until ready 60\n", 0), 0u) << szScript;
  EXPECT_NE(szScript.find("until dialog MessageWon 60\nreport\n"), std::string::npos) << szScript;
}

// However the candidates are handed out, the search tries the same ones in the same order.
TEST(LineSearch, SlicesReachTheSameProofAsOneStep) {
  const Game::SLevelFile sFile = Drawn(12);
  CLineSearch sWhole(sFile, kColours, 7, 30000);
  EXPECT_TRUE(sWhole.Step(std::numeric_limits<std::int64_t>::max()));
  for (const std::int64_t nSlice : {std::int64_t{1}, std::int64_t{25}, std::int64_t{2000}}) {
    CLineSearch sSliced(sFile, kColours, 7, 30000);
    float fLast = 0.0f;
    for (int n = 0; n < 1000000 && !sSliced.Step(nSlice); ++n) {
      ASSERT_GE(sSliced.Progress(), fLast) << "slice " << nSlice;
      ASSERT_LT(sSliced.Progress(), 1.0f);
      fLast = sSliced.Progress();
    }
    EXPECT_EQ(sSliced.Result(), sWhole.Result()) << "slice " << nSlice;
    EXPECT_EQ(sSliced.Tried(), sWhole.Tried()) << "slice " << nSlice;
  }
}

TEST(LineSearch, ABudgetSpentEarlyStillPlaysTheLineOut) {
  CLineSearch sSearch(Drawn(6), kColours, 2, 1);
  RunInSlices(sSearch, 2000);
  const Game::Rules::SProof& sProof = sSearch.Result();
  // One attempt: its first choice spends the budget, the ordinary player plays the rest.
  EXPECT_TRUE(sProof.bWon || sProof.nShotsUsed == 6) << sProof.nShotsUsed;
  EXPECT_FALSE(sProof.rLine.empty());
}

// Stones alone give the crossbow nothing to load: there is nothing to search.
TEST(LineSearch, ALevelWithoutAColourIsOverAtOnce) {
  Game::SLevelFile sFile;
  sFile.nShooters = 5;
  sFile.szLayout = "t t t . . . . . . . . ";
  sFile.nRows = 1;
  CLineSearch sSearch(sFile, kColours, 1);
  EXPECT_TRUE(sSearch.Done());
  EXPECT_TRUE(sSearch.Step(2000));
  EXPECT_EQ(sSearch.Progress(), 1.0f);
  EXPECT_EQ(sSearch.Tried(), 0);
  EXPECT_FALSE(sSearch.Result().bWon);
  EXPECT_TRUE(sSearch.Result().rLine.empty());
  EXPECT_EQ(sSearch.Result().nBubblesLeft, 3);
  EXPECT_EQ(sSearch.Result().Script(), "until ready 60\n");
}

// The load leaves the camera on the last complete row and the squirrel draws the bow's colour,
// then the paw's, from the colours on the board; the pivot hangs below the view as the
// launcher's transforms put it.
TEST(PlayModel, StartsAsTheLoadAndTheSquirrelLeaveIt) {
  struct SCase {
    const char* szLayout;
    std::int32_t nShooters;
    std::int32_t nRows;
    Game::Rules::Colour nLoaded;
    Game::Rules::Colour nHeld;
  };
  const Game::Rules::SPlayView sView;
  for (const SCase& s : {SCase{"3 3 3 3 . . . . . . . ", 5, 1, 3, 3},
                         SCase{"5 5 . . . . . . . . . "
                               " 5 5 . . . . . . . . .",
                               1, 2, 5, Game::Rules::kNoColour},
                         SCase{"4 4 . . . . . . . . . "
                               " . . . . . . . . . . ."
                               "t t t . . . . . . . . ",
                               9, 3, 4, 4}}) {
    Game::SLevelFile sFile;
    sFile.nShooters = s.nShooters;
    sFile.szLayout = s.szLayout;
    sFile.nRows = s.nRows;
    const CPlayModel sModel(sFile, kColours, 11);
    const Game::Rules::SState& sState = sModel.State();
    EXPECT_EQ(sState.nLoaded, s.nLoaded) << s.szLayout;
    EXPECT_EQ(sState.nHeld, s.nHeld) << s.szLayout;
    EXPECT_EQ(sState.nShotsLeft, s.nShooters);
    const float fTarget = static_cast<float>(-(s.nRows - 1)) * Game::CConst::BUBBLE_SPACE;
    EXPECT_EQ(sModel.Target(), fTarget) << s.szLayout;
    const float fPivot = (3.65f + -sView.fVisibleHeight * 0.5f) + (fTarget - sView.fPositionOffset);
    EXPECT_EQ(sState.sPivot.fY, fPivot) << s.szLayout;
    EXPECT_EQ(sState.sPivot.fX, 0.0f);
  }
}

}  // namespace
}  // namespace linesearchtest
