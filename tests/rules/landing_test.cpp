// The landing of a shot on small layouts: which bubbles leave, how, in what order, with what
// delay and score; the pop chain; what the grid holds afterwards.
#include <algorithm>

#include "game/rules/board.h"
#include "rules_fixture.h"

namespace rulestest {
namespace {

struct SLanding {
  const char* szName;
  std::vector<std::string> rLayout;
  int nColumn, nRow, nColour;
  int nChainBefore;  // the pop level of the shots before (the score is ten times it)
  std::vector<std::string> rActs;
  int nPopLevel;
  int nStarPoints;
  int nScoreAdded;
  std::vector<std::string> rRowsAfter;
};

void PrintTo(const SLanding& s, std::ostream* rOut) { *rOut << s.szName; }

const std::string kFull3 = "c3 c3 c3 c3 c3 c3 c3 c3 c3 c3 c3";

const SLanding kLandings[] = {
    {"PairPopsNothingAndBreaksTheChain", {"c0 .."}, 1, 0, 0, 3, {}, 0, 0, 0, {"c0 c0 .. .. .. .. .. .. .. .. .."}},
    {"ThreePopInDepthFirstOrder",
     {"c0 c0"},
     2,
     0,
     0,
     0,
     {"pop 2,0 0.050 10", "pop 1,0 0.100 10", "pop 0,0 0.150 10"},
     1,
     3,
     30,
     {}},
    {"DepthFirstPreOrderFollowsEachNeighbourBeforeTheNext",
     // From the shot (1,1): up-right (2,0) and everything reached from it first, so (2,1)
     // comes through (3,0); then down-left (1,2) and on round to (0,0).
     {"c0 .. c0 c0", "c0 .. c0", "c0 c0"},
     1,
     1,
     0,
     0,
     {"pop 1,1 0.050 10", "pop 2,0 0.100 10", "pop 3,0 0.150 10", "pop 2,1 0.200 10", "pop 1,2 0.250 10",
      "pop 0,2 0.300 10", "pop 0,1 0.350 10", "pop 0,0 0.400 10"},
     1,
     8,
     80,
     {}},
    {"MysteryOfTheColourJoins",
     {"c0 m0"},
     2,
     0,
     0,
     0,
     {"pop 2,0 0.050 10", "pop 1,0 0.100 10", "pop 0,0 0.150 10"},
     1,
     3,
     30,
     {}},
    {"SwapNeitherJoinsNorLinks",
     // Through the swap bubble the group would be three; it stays one. The shot is the only
     // coloured bubble, so it takes the swap mark.
     {"m0 m0 w0"},
     3,
     0,
     0,
     2,
     {"swap 2,0>3,0"},
     0,
     0,
     0,
     {"m0 m0 c0 w0 .. .. .. .. .. .. .."}},
    {"SwapTargetThatIsALaterNeighbourPassesTheMarkOn",
     // The up-right swap bubble's only possible target is the shot's right neighbour, which
     // then hands the mark straight back when its own direction comes.
     {".. c0 w1", "c0 .. c2"},
     1,
     1,
     0,
     0,
     {"pop 1,1 0.050 10", "pop 0,1 0.100 10", "pop 1,0 0.150 10", "swap 2,0>2,1", "swap 2,1>2,0"},
     1,
     3,
     30,
     {".. .. w1 .. .. .. .. .. .. .. ..", ".. .. c2 .. .. .. .. .. .. .. .."}},
    {"StoneCarriesAttachment",
     {"c1", "t-", "c2"},
     5,
     0,
     3,
     0,
     {},
     0,
     0,
     0,
     {"c1 .. .. .. .. c3 .. .. .. .. ..", "t- .. .. .. .. .. .. .. .. .. ..", "c2 .. .. .. .. .. .. .. .. .. .."}},
    {"StoneAndWhatHangsOnItFallOnceItsLinkPops",
     {"c1 c1", "t-", "c2"},
     2,
     0,
     1,
     0,
     {"pop 2,0 0.050 10", "pop 1,0 0.100 10", "pop 0,0 0.150 10", "fall 0,1", "fall 0,2"},
     1,
     3,
     30,
     {}},
    {"RowZeroNeverFalls",
     {"c1 c2 c2", ".. c4"},
     3,
     0,
     2,
     0,
     {"pop 3,0 0.050 10", "pop 2,0 0.100 10", "pop 1,0 0.150 10", "fall 1,1"},
     1,
     3,
     30,
     {"c1 .. .. .. .. .. .. .. .. .. .."}},
    {"FallGoesRowByRowLeftToRight",
     {".. c5 c5 c6", "c8 c7 .. c7", "c1 .. .. c1"},
     0,
     0,
     5,
     0,
     {"pop 0,0 0.050 10", "pop 1,0 0.100 10", "pop 2,0 0.150 10", "fall 0,1", "fall 1,1", "fall 0,2"},
     1,
     3,
     30,
     {".. .. .. c6 .. .. .. .. .. .. ..", ".. .. .. c7 .. .. .. .. .. .. ..", ".. .. .. c1 .. .. .. .. .. .. .."}},
    {"ElectricSweepDelaysLeftAndRight",
     {kFull3, "c0 c0 c0 c0 c0 e- c0 c0 c0 c0 c0"},
     5,
     2,
     1,
     0,
     {"pop 5,1 0.000 0", "electrify 4,1 0.150 0", "electrify 3,1 0.225 0", "electrify 2,1 0.300 0",
      "electrify 1,1 0.375 0", "electrify 0,1 0.450 0", "electrify 6,1 0.075 0", "electrify 7,1 0.150 0",
      "electrify 8,1 0.225 0", "electrify 9,1 0.300 0", "electrify 10,1 0.375 0", "fall 5,2"},
     0,
     0,
     0,
     {kFull3}},
    {"TwoElectricNeighboursInTwoRows",
     {kFull3, ".. .. .. .. c0 e- c0", "", ".. .. .. c0 e- c0"},
     5,
     2,
     1,
     0,
     {"pop 5,1 0.000 0", "electrify 4,1 0.150 0", "electrify 6,1 0.075 0", "pop 4,3 0.000 0", "electrify 3,3 0.150 0",
      "electrify 5,3 0.075 0", "fall 5,2"},
     0,
     0,
     0,
     {kFull3}},
    {"TwoElectricNeighboursInOneRowClearItOnce",
     {kFull3, ".. .. .. .. .. c0", "", ".. .. .. c0 e- e- c0"},
     5,
     2,
     1,
     0,
     {"pop 5,3 0.000 0", "electrify 4,3 0.150 0", "electrify 3,3 0.225 0", "electrify 6,3 0.075 0"},
     0,
     0,
     0,
     {kFull3, ".. .. .. .. .. c0 .. .. .. .. ..", ".. .. .. .. .. c1 .. .. .. .. .."}},
    {"PoppedGroupStillFiresItsElectricNeighbour",
     {kFull3, "c4 c4 e- c0"},
     2,
     2,
     4,
     0,
     {"pop 2,2 0.050 10", "pop 1,1 0.100 10", "pop 0,1 0.150 10", "pop 2,1 0.000 0", "electrify 3,1 0.075 0"},
     1,
     3,
     30,
     {kFull3}},
    {"SpikeAfterAPopDoesNothing",
     {"c0 c0 k-"},
     1,
     1,
     0,
     0,
     {"pop 1,1 0.050 10", "pop 1,0 0.100 10", "pop 0,0 0.150 10"},
     1,
     3,
     30,
     {".. .. k- .. .. .. .. .. .. .. .."}},
    {"ShotThatDidNotPopBurstsOnASpike",
     {"c1 k-"},
     0,
     1,
     0,
     4,
     {"pop 0,1 0.000 10"},
     0,
     0,
     0,
     {"c1 k- .. .. .. .. .. .. .. .. .."}},
    {"MysteryNeighbourIsRevealed",
     {"m2 c3"},
     0,
     1,
     4,
     0,
     {"reveal 0,0"},
     0,
     0,
     0,
     {"m2 c3 .. .. .. .. .. .. .. .. ..", "c4 .. .. .. .. .. .. .. .. .. .."}},
    {"TenthPopOfAChainStaysAtTheTop",
     {"c0 c0"},
     2,
     0,
     0,
     10,
     {"pop 2,0 0.050 100", "pop 1,0 0.100 100", "pop 0,0 0.150 100"},
     10,
     30,
     300,
     {}},
    // Evil: never in a group, and each time one leaves the grid the chain breaks, after the
    // group that cut it loose has scored at its level.
    {"EvilBlocksAGroupLikeStone", {"c0 c0 v-"}, 3, 0, 0, 2, {}, 0, 0, 0, {"c0 c0 v- c0 .. .. .. .. .. .. .."}},
    {"EvilCutLooseFallsAndBreaksTheChain",
     {"c1 c1", "v-"},
     2,
     0,
     1,
     3,
     {"pop 2,0 0.050 40", "pop 1,0 0.100 40", "pop 0,0 0.150 40", "fall 0,1"},
     0,
     12,
     120,
     {}},
    {"EvilSweptByElectricityBreaksTheChain",
     {kFull3, "c4 c4 e- v-"},
     2,
     2,
     4,
     0,
     {"pop 2,2 0.050 10", "pop 1,1 0.100 10", "pop 0,1 0.150 10", "pop 2,1 0.000 0", "electrify 3,1 0.075 0"},
     0,
     3,
     30,
     {kFull3}},
    // Poison: never in a group, pops with a group beside it and counts in it; after a shot
    // whose group did not pop, each poison bubble takes one coloured neighbour.
    {"PoisonPopsWithTheGroupBesideIt",
     {"p- c0 c0"},
     3,
     0,
     0,
     0,
     {"pop 3,0 0.050 10", "pop 2,0 0.100 10", "pop 1,0 0.150 10", "pop 0,0 0.200 10"},
     1,
     4,
     40,
     {}},
    {"PoisonNotBesideTheGroupFallsWithWhatItHangsFrom",
     {"c1 c1", "t-", "p-"},
     2,
     0,
     1,
     0,
     {"pop 2,0 0.050 10", "pop 1,0 0.100 10", "pop 0,0 0.150 10", "fall 0,1", "fall 0,2"},
     1,
     3,
     30,
     {}},
    {"PoisonDoesNotSpreadAfterAPop",
     {"p- c1 c1 .. c0 c0"},
     3,
     0,
     0,
     0,
     {"pop 3,0 0.050 10", "pop 4,0 0.100 10", "pop 5,0 0.150 10"},
     1,
     3,
     30,
     {"p- c1 c1 .. .. .. .. .. .. .. .."}},
    {"PoisonSpreadsAfterAMissButNeverIntoRowZero",
     // The shot and its pair do not pop; the poison may take the shot, never a bubble of row
     // 0, whatever its colour.
     {"c0 .. c1 c1", ".. p-"},
     2,
     1,
     0,
     2,
     {"poison 1,1>2,1"},
     0,
     0,
     0,
     {"c0 .. c1 c1 .. .. .. .. .. .. ..", ".. p- p- .. .. .. .. .. .. .. .."}},
    {"PoisonMadeInASpreadWaitsForTheNextShot",
     {"c0 c0 c0 c0", "p- c0 c0 c0"},
     4,
     1,
     2,
     0,
     {"poison 0,1>1,1"},
     0,
     0,
     0,
     {"c0 c0 c0 c0 .. .. .. .. .. .. ..", "p- p- c0 c0 c2 .. .. .. .. .. .."}},
    {"PoisonSpreadsAfterAShotThatBurstOnASpike",
     {"c1 c1 c1 c1", ".. k- p- c1"},
     1,
     2,
     0,
     0,
     {"pop 1,2 0.000 10", "poison 2,1>3,1"},
     0,
     0,
     0,
     {"c1 c1 c1 c1 .. .. .. .. .. .. ..", ".. k- p- p- .. .. .. .. .. .. .."}},
    {"ElectricSweepIsNoMissForThePoison",
     // The shot pops no group, but the electric bubble beside it sweeps its row: the poison
     // in the row above keeps to its cell.
     {"c0 c0 c0 c0 c0 c0", "c0 .. .. p- c1", "e-"},
     1,
     2,
     2,
     0,
     {"pop 0,2 0.000 0", "electrify 1,2 0.075 0"},
     0,
     0,
     0,
     {"c0 c0 c0 c0 c0 c0 .. .. .. .. ..", "c0 .. .. p- c1 .. .. .. .. .. .."}},
    {"PoisonLeavesTheLastColouredBubble",
     // The shot bursts on the spikes; the bubble beside the poison is the last with a colour,
     // and the squirrel could load nothing once it was poison.
     {"t- t- t- t-", ".. k- p- c1"},
     1,
     2,
     2,
     0,
     {"pop 1,2 0.000 10"},
     0,
     0,
     0,
     {"t- t- t- t- .. .. .. .. .. .. ..", ".. k- p- c1 .. .. .. .. .. .. .."}},
    {"LandingOutOfReachOfRowZeroFalls",
     {"c0", "", "", "c1"},
     5,
     5,
     2,
     0,
     {"fall 0,3", "fall 5,5"},
     0,
     0,
     0,
     {"c0 .. .. .. .. .. .. .. .. .. .."}},
    {"DripPaintsBothBubblesBelowItAndThePaintPopsNothing",
     // The drip (1,0) paints (1,1) and (0,1); with (1,2) they make three reds, which wait for
     // a shot.
     {"c6 d0 c0", "c6 c2 c3 c6", ".. c0"},
     3,
     0,
     0,
     0,
     {"pop 3,0 0.050 10", "pop 2,0 0.100 10", "pop 1,0 0.150 10", "paint 1,1 0", "paint 0,1 0"},
     1,
     3,
     30,
     {"c6 .. .. .. .. .. .. .. .. .. ..", "c0 c0 c3 c6 .. .. .. .. .. .. ..", ".. c0 .. .. .. .. .. .. .. .. .."}},
    {"DripPaintsEveryKindWithAColourButNotStone",
     // Below the drip (2,0): a stone, left alone, and a mystery bubble, whose hidden colour
     // takes the paint.
     {"c6 c0 d0 .. c6", "c6 m4 t- c6"},
     3,
     0,
     0,
     0,
     {"pop 3,0 0.050 10", "pop 2,0 0.100 10", "pop 1,0 0.150 10", "paint 1,1 0"},
     1,
     3,
     30,
     {"c6 .. .. .. c6 .. .. .. .. .. ..", "c6 m0 t- c6 .. .. .. .. .. .. .."}},
    {"DripsOnAnOddRowPaintBelowRightAndBelowAndAPaintedDripStays",
     // (2,1) paints (3,2) and the drip (2,2), which does not drip in turn; (1,1) then finds
     // (2,2) orange already and paints (1,2).
     {"c5 c5 c5 c5 c5", "c5 d2 d2 .. c5", ".. c1 d4 c3"},
     3,
     1,
     2,
     0,
     {"pop 3,1 0.050 10", "pop 2,1 0.100 10", "pop 1,1 0.150 10", "paint 3,2 2", "paint 2,2 2", "paint 1,2 2"},
     1,
     3,
     30,
     {"c5 c5 c5 c5 c5 .. .. .. .. .. ..", "c5 .. .. .. c5 .. .. .. .. .. ..", ".. c2 d2 c2 .. .. .. .. .. .. .."}},
    {"FallingDripPaintsNothing",
     {"c1 c1", "d3", "c4"},
     2,
     0,
     1,
     0,
     {"pop 2,0 0.050 10", "pop 1,0 0.100 10", "pop 0,0 0.150 10", "fall 0,1", "fall 0,2"},
     1,
     3,
     30,
     {}},
    {"ElectrifiedDripPaintsNothing",
     // The sweep takes the whole row, so what hangs below falls anyway.
     {kFull3, "d1 e-", "c2"},
     2,
     1,
     4,
     0,
     {"pop 1,1 0.000 0", "electrify 0,1 0.150 0", "electrify 2,1 0.075 0", "fall 0,2"},
     0,
     0,
     0,
     {kFull3}},
};

class LandingTable : public RulesTest, public ::testing::WithParamInterface<SLanding> {};

TEST_P(LandingTable, Rules) {
  const SLanding& s = GetParam();
  Put(s.rLayout);
  grid->m_nBubblePopLevel = s.nChainBefore;
  grid->m_nBubblePopScore = 10 * s.nChainBefore;
  const int nBefore = grid->m_bBubblesInGrid;
  const int nScoreBefore = score->GetNumber();
  Land(s.nColumn, s.nRow, s.nColour);

  EXPECT_EQ(recorder.acts, s.rActs);
  EXPECT_EQ(grid->m_nBubblePopLevel, s.nPopLevel);
  EXPECT_EQ(grid->m_nBubblePopScore, 10 * s.nPopLevel);
  EXPECT_EQ(recorder.starPoints, s.nStarPoints);
  EXPECT_EQ(Rows(), s.rRowsAfter);
  // Only the group's pops are credited: not a spike burst, not an electric row.
  EXPECT_EQ(score->GetNumber() - nScoreBefore, s.nScoreAdded);
  // Every bubble taken out leaves the count at once.
  int nLeft = 0;
  for (const std::string& szAct : recorder.acts) {
    nLeft += szAct.rfind("pop", 0) == 0 || szAct.rfind("electrify", 0) == 0 || szAct.rfind("fall", 0) == 0;
  }
  EXPECT_EQ(grid->m_bBubblesInGrid, nBefore + 1 - nLeft);
}

INSTANTIATE_TEST_SUITE_P(Rules, LandingTable, ::testing::ValuesIn(kLandings),
                         [](const ::testing::TestParamInfo<SLanding>& sInfo) { return sInfo.param.szName; });

// The board alone, without a scene, lands each shot of the table as the scene's grid does.
class BoardLandingTable : public ::testing::TestWithParam<SLanding> {};

TEST_P(BoardLandingTable, SameAsTheScene) {
  const SLanding& s = GetParam();
  Game::Rules::CBoard sBoard;
  sBoard.m_sRandom.Seed(1);
  ASSERT_TRUE(Game::Rules::PutRows(sBoard, s.rLayout));
  sBoard.m_nChainLevel = s.nChainBefore;
  sBoard.m_nChainScore = 10 * s.nChainBefore;
  const int nBefore = sBoard.m_nBubbles;
  const Game::Rules::SOutcome sOut = Game::Rules::Land(sBoard, {s.nColumn, s.nRow}, s.nColour);

  std::vector<std::string> rActs;
  int nLeft = 0;
  for (const Game::Rules::SAct& sAct : sOut.rActs) {
    rActs.push_back(Game::Rules::ActText(sAct));
    nLeft += sAct.what <= Game::Rules::SAct::FALL;
  }
  EXPECT_EQ(rActs, s.rActs);
  EXPECT_EQ(sOut.nChainLevel, s.nPopLevel);
  EXPECT_EQ(sOut.nChainScore, 10 * s.nPopLevel);
  EXPECT_EQ(sOut.nStarPoints, s.nStarPoints);
  EXPECT_EQ(sOut.nScore, s.nScoreAdded);
  EXPECT_EQ(Game::Rules::RowTexts(sBoard), s.rRowsAfter);
  EXPECT_EQ(sBoard.m_nBubbles, nBefore + 1 - nLeft);
  EXPECT_EQ(sOut.bCleared, s.rRowsAfter.empty());
}

INSTANTIATE_TEST_SUITE_P(Rules, BoardLandingTable, ::testing::ValuesIn(kLandings),
                         [](const ::testing::TestParamInfo<SLanding>& sInfo) { return sInfo.param.szName; });

TEST_F(RulesTest, PoisonGrowsByOneBubbleAMissHoweverManyPoisonBubblesThereAre) {
  // Two poison bubbles, each beside a coloured bubble of its own below row 0.
  Put({"c0 c0 c0 c0 c0 c0 c0 c0", "p- c1 .. .. .. c1 p-"});
  Land(3, 1, 2);
  const std::vector<std::string> rEither = {"poison 0,1>1,1", "poison 6,1>5,1"};
  ASSERT_EQ(recorder.acts.size(), 1u);
  EXPECT_NE(std::find(rEither.begin(), rEither.end(), recorder.acts[0]), rEither.end()) << recorder.acts[0];
  int nPoison = 0;
  for (int c = 0; c < 11; ++c) {
    const CBubble* rBubble = grid->GetBubbleInGridAtPos(c, 1);
    nPoison += rBubble != nullptr && rBubble->Type() == CBubble::POISON;
  }
  EXPECT_EQ(nPoison, 3);
}

// Where a shot settles: which cell a shot whose centre is at (fX, fY) takes when it touched
// the bubble in (nTouchedColumn, nTouchedRow), or passed the top edge (nTouchedColumn -1), or
// touched a bubble that had already left the grid (nTouchedColumn -2).
struct SSettle {
  const char* szName;
  std::vector<std::string> rLayout;
  float fX, fY;
  int nTouchedColumn, nTouchedRow;
  CGrid::POS sLastVacant;
  CGrid::POS sSettled;
};

void PrintTo(const SSettle& s, std::ostream* rOut) { *rOut << s.szName; }

const SSettle kSettles[] = {
    // The centre last lay in (3, 2), two cells away, when the shot clipped (5, 0) in passing:
    // it settles beside what it touched, in the neighbour nearest its centre.
    {"GrazeTakesTheTouchedBubblesNearestEmptyNeighbour", {".. .. .. .. .. c0"}, -0.2f, -0.72f, 5, 0, {3, 2}, {4, 1}},
    {"GrazeFromTheRightSide", {".. .. .. .. .. c0"}, 0.75f, -0.2f, 5, 0, {7, 1}, {6, 0}},
    // Straight up under one bubble the centre is as near (4, 1) as (5, 1): the cell it
    // crossed last decides.
    {"TieGoesToTheCellCrossedLast", {".. .. .. .. .. c0"}, 0.0f, -0.74f, 5, 0, {4, 1}, {4, 1}},
    {"TieGoesToTheCellCrossedLastEitherSide", {".. .. .. .. .. c0"}, 0.0f, -0.74f, 5, 0, {5, 1}, {5, 1}},
    {"OnlyEmptyNeighboursCount", {"c0 c0 c0 c0 c0 c0", "c1 c1 c1 c1 c1"}, -0.3f, -1.3f, 4, 1, {4, 3}, {5, 2}},
    // Past the top edge: the nearest empty cell of row 0, wherever the centre last lay.
    {"PastTheTopEdgeTakesRowZero", {"c0 .. c0 c0"}, -2.9f, 0.02f, -1, 0, {1, 2}, {1, 0}},
    {"PastTheTopEdgeBetweenGaps", {"c0 .. c0 c0 .. .. .. c0"}, 0.1f, 0.02f, -1, 0, {5, 1}, {5, 0}},
    // Column 10 of an odd row sticks out past the wall: never a place to settle.
    {"OddRowsColumnTenIsOffTheField", {".. .. .. .. .. .. .. .. .. c0 c0"}, 4.1f, -0.65f, 10, 0, {10, 1}, {9, 1}},
    // A bubble already on its way out holds nothing up: the nearest cell that hangs on.
    {"TouchedBubbleOutOfTheGridFallsBackToACellThatHangsOn", {"c0"}, -3.6f, -0.9f, -2, 0, {0, 2}, {0, 1}},
};

class SettleTable : public RulesTest, public ::testing::WithParamInterface<SSettle> {};

TEST_P(SettleTable, Cell) {
  const SSettle& s = GetParam();
  Put(s.rLayout);
  const CBubble* rTouched = nullptr;
  if (s.nTouchedColumn >= 0) rTouched = grid->GetBubbleInGridAtPos(s.nTouchedColumn, s.nTouchedRow);
  if (s.nTouchedColumn == -2) {
    // Where a bubble hung a moment ago, already out of the grid.
    rTouched = CBubble::SpawnBubbleColoured(nullptr, {-3.2f, 0.0f, 0.0f}, CColour::RED);
  }
  ASSERT_TRUE(s.nTouchedColumn == -1 || rTouched != nullptr);
  const CGrid::POS sCell = grid->SettleCell({s.fX, s.fY}, s.nTouchedColumn == -1, rTouched, s.sLastVacant);
  EXPECT_EQ(sCell, s.sSettled) << sCell.nColumn << "," << sCell.nRow;
  ASSERT_EQ(grid->GetBubbleInGridAtPos(sCell), nullptr);
  // Landed there, the shot stays: it hangs on.
  Land(sCell.nColumn, sCell.nRow, 5);
  EXPECT_NE(grid->GetBubbleInGridAtPos(sCell), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Shots, SettleTable, ::testing::ValuesIn(kSettles),
                         [](const ::testing::TestParamInfo<SSettle>& sInfo) { return sInfo.param.szName; });

}  // namespace
}  // namespace rulestest
