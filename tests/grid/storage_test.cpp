// Insertion, removal and the colour counters from which shooters get their colours.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <map>

#include "grid/grid_fixture.h"

namespace gridtest {
namespace {

using C = CColour;

// Places and removes bubbles directly, without loading a level, and follows what happens to the
// cells, the total and the nine colour counters. Creating a bubble raises the total and, for a
// kind that counts as coloured, the counter of its colour; removing it takes both back. The
// functions that choose a colour for shooters work from these counters, so the ColourChoice tests
// mostly write counts by hand and need no bubbles.
TEST_F(GridTest, AShotWithoutColourIsStoredButCountsNowhere) {
  // What a shot loaded while no colour was left carries: the counters, which lie beside the
  // cells, must not be written outside their range.
  grid->CreateBubbleInGrid(CBubble::COLOURED, C::NO_COLOUR, {0, 0});
  EXPECT_EQ(grid->m_bBubblesInGrid, 1);
  EXPECT_EQ(grid->m_nGridColourCount, (std::array<std::int32_t, 9>{}));
  // A count written outside its array could land in a neighbouring cell and make it look occupied,
  // so the last cell must still read as empty.
  EXPECT_EQ(grid->GetBubbleInGridAtPos(10, CConst::TOTAL_ARENA_ROWS - 1), nullptr);
  // Removal has to skip the counters just as insertion did, or the stray write would happen on the
  // way out.
  EXPECT_NE(grid->RemoveBubbleFromGrid({0, 0}), nullptr);
  EXPECT_EQ(grid->m_nGridColourCount, (std::array<std::int32_t, 9>{}));
  EXPECT_EQ(grid->GetBubbleInGridAtPos(10, CConst::TOTAL_ARENA_ROWS - 1), nullptr);
}

TEST_F(GridTest, AddingAndRemovingCountsOnlyColouredKinds) {
  const struct {
    CBubble::TYPE type;
    bool counted;
  } kinds[] = {
      {CBubble::COLOURED, true}, {CBubble::SWAP, true},  {CBubble::MYSTERY, true},   {CBubble::STONE, false},
      {CBubble::GLASS, false},   {CBubble::EVIL, false}, {CBubble::ELECTRIC, false}, {CBubble::SPIKES, false},
  };
  int column = 0;
  for (const auto& k : kinds) {
    // Wraps after eleven columns; the eight kinds all fit in row 0, so a kind's place in the list
    // is also its column.
    const CGrid::POS cell{column % 11, column / 11};
    CBubble* b = grid->CreateBubbleInGrid(k.type, C::ORANGE, cell);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Type(), k.type);
    EXPECT_EQ(b->Grid, grid);
    EXPECT_EQ(grid->GetBubbleInGridAtPos(cell), b);
    EXPECT_EQ(grid->m_bBubblesInGrid, column + 1);
    ++column;
  }
  // One each from the coloured, swap and mystery bubbles; the other five kinds were given ORANGE
  // too but add nothing.
  EXPECT_EQ(grid->m_nGridColourCount[C::ORANGE], 3);
  EXPECT_EQ(grid->m_nGridColourCount[C::RED], 0) << "the kinds without colour read as RED but count nowhere";

  // Removing gives the bubble back and undoes its count; an empty cell changes nothing.
  CBubble* swap = grid->GetBubbleInGridAtPos(1, 0);
  EXPECT_EQ(grid->RemoveBubbleFromGrid({1, 0}), swap);
  // The second removal finds the cell already empty: it returns null and must not lower the counts
  // again, which the 7 and the 2 below confirm.
  EXPECT_EQ(grid->RemoveBubbleFromGrid({1, 0}), nullptr);
  EXPECT_EQ(grid->RemoveBubbleFromGrid({5, 7}), nullptr);
  EXPECT_EQ(grid->m_bBubblesInGrid, 7);
  EXPECT_EQ(grid->m_nGridColourCount[C::ORANGE], 2);
  CBubble* stone = grid->GetBubbleInGridAtPos(3, 0);
  ASSERT_EQ(stone->Type(), CBubble::STONE);
  EXPECT_EQ(grid->RemoveBubbleFromGrid({3, 0}), stone);
  EXPECT_EQ(grid->m_bBubblesInGrid, 6);
  EXPECT_EQ(grid->m_nGridColourCount[C::ORANGE], 2) << "a stone leaves no colour count behind";
}

TEST_F(GridTest, ACountStaysRightWhenASwapTurnsColoured) {
  CBubble* b = grid->CreateBubbleInGrid(CBubble::SWAP, C::CYAN, {4, 2});
  // Changing the kind leaves the counter alone. That balances because both kinds count, so removal
  // takes off exactly the one that insertion added.
  b->SetType(CBubble::COLOURED);
  EXPECT_EQ(grid->m_nGridColourCount[C::CYAN], 1);
  grid->RemoveBubbleFromGrid({4, 2});
  EXPECT_EQ(grid->m_nGridColourCount[C::CYAN], 0);
  EXPECT_EQ(grid->m_bBubblesInGrid, 0);
}

TEST_F(GridTest, ResetClearsEveryColourCounter) {
  grid->m_nGridColourCount.fill(4);
  grid->ResetBubbleColourCounters();
  for (int n = 0; n < 9; ++n) {
    EXPECT_EQ(grid->m_nGridColourCount[static_cast<std::size_t>(n)], 0);
    EXPECT_FALSE(grid->IsBubbleColourStillInGrid(n));
  }
}

class ColourChoice : public GridTest {
 protected:
  // Resets first, so colours not listed have a count of 0. Only the counters change: no bubbles
  // are created and the total stays as it was.
  void Present(std::initializer_list<std::pair<C::COLOUR, int>> counts) {
    grid->ResetBubbleColourCounters();
    for (const auto& [colour, count] : counts) grid->m_nGridColourCount[static_cast<std::size_t>(colour)] = count;
  }
};

TEST_F(ColourChoice, NextColourIsTheNextLowerPresentOneWrapping) {
  Present({{C::RED, 3}, {C::ORANGE, 1}, {C::YELLOW, 7}});
  // With RED, ORANGE and YELLOW present, the search goes down from the given colour: BROWN meets
  // ORANGE first, while RED has nothing below it and wraps to YELLOW. NO_COLOUR starts from the
  // top.
  const std::pair<C::COLOUR, C::COLOUR> cases[] = {
      {C::YELLOW, C::ORANGE},
      {C::ORANGE, C::RED},
      {C::RED, C::YELLOW},
      // Colours that are not present answer the present colour below them, wrapping.
      {C::MAGENTA, C::RED},
      {C::BROWN, C::ORANGE},
      {C::PINK, C::YELLOW},
      {C::NO_COLOUR, C::YELLOW},
  };
  for (const auto& [from, to] : cases) {
    EXPECT_EQ(grid->GetNextBubbleColourFromBubblesLeftInGrid(from), to) << C::Name(from);
  }
  // A listed colour with a count of 0 is as good as absent, and with none left the search must end
  // with NO_COLOUR instead of circling.
  Present({{C::RED, 0}, {C::ORANGE, 0}, {C::YELLOW, 0}});
  EXPECT_EQ(grid->GetNextBubbleColourFromBubblesLeftInGrid(C::RED), C::NO_COLOUR);

  // Not present and below every present colour: wraps to the highest.
  Present({{C::ORANGE, 1}, {C::YELLOW, 1}});
  EXPECT_EQ(grid->GetNextBubbleColourFromBubblesLeftInGrid(C::RED), C::YELLOW);
}

TEST_F(ColourChoice, WithOneColourPresentItsNextColourIsItself) {
  Present({{C::GREEN, 12}});
  // The search may come all the way round to its starting colour, so a single colour still gives
  // an answer.
  EXPECT_EQ(grid->GetNextBubbleColourFromBubblesLeftInGrid(C::GREEN), C::GREEN);
}

TEST_F(ColourChoice, RandomColourIsNoColourWhenOnlyUncolouredBubblesAreLeft) {
  grid->CreateBubbleInGrid(CBubble::STONE, C::NO_COLOUR, {0, 0});
  grid->CreateBubbleInGrid(CBubble::SPIKES, C::NO_COLOUR, {1, 0});
  // Two bubbles are in the grid, but neither counts towards a colour, so there is nothing to draw
  // from.
  EXPECT_EQ(grid->GetRandomBubbleColourFromBubblesLeftInGrid(), C::NO_COLOUR);
}

TEST_F(ColourChoice, RandomColourGivesEachPresentColourTheSameChance) {
  // Counts differ a lot; the chance must not follow them.
  Present({{C::MAGENTA, 1}, {C::BROWN, 40}, {C::PINK, 400}});
  std::map<C::COLOUR, int> drawn;
  // Each colour should come up about 1000 times. The limits of 150 either way are nearly six
  // standard deviations (about 26), while a draw weighted by count would give MAGENTA only about
  // 7.
  for (int n = 0; n < 3000; ++n) drawn[grid->GetRandomBubbleColourFromBubblesLeftInGrid()] += 1;
  ASSERT_EQ(drawn.size(), 3u) << "only present colours are drawn";
  for (C::COLOUR c : {C::MAGENTA, C::BROWN, C::PINK}) {
    EXPECT_GT(drawn[c], 850) << C::Name(c);
    EXPECT_LT(drawn[c], 1150) << C::Name(c);
  }
}

TEST_F(ColourChoice, RandomColourFollowsTheSeed) {
  Present({{C::RED, 1}, {C::ORANGE, 1}, {C::TURQUOISE, 1}, {C::GREEN, 1}});
  const auto draw = [&] {
    // 32 draws from four colours make a chance match between two different sequences practically
    // impossible.
    std::array<C::COLOUR, 32> colours{};
    for (auto& c : colours) c = grid->GetRandomBubbleColourFromBubblesLeftInGrid();
    return colours;
  };
  engine::GetPlayRandom().Seed(99);
  const auto first = draw();
  // The generator is shared and has moved on by now, so it needs the same seed again before the
  // second round.
  engine::GetPlayRandom().Seed(99);
  EXPECT_EQ(draw(), first);
}

}  // namespace
}  // namespace gridtest
