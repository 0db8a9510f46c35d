// Cell geometry in 32-bit floats and the neighbour tables.
#include <gtest/gtest.h>

#include <climits>

#include "grid/grid_fixture.h"

namespace gridtest {
namespace {

struct AreaCase {
  float x;
  float y;
  int column;
  int row;
};

TEST(GridGeometry, GridToAreaIsExactIn32BitFloats) {
  const struct {
    CGrid::POS cell;
    float x;
    float y;
  } cases[] = {
      {{0, 0}, -4.0f, 0.0f},
      {{10, 0}, 4.0f, 0.0f},
      // -3.6 and 3.6 as far as 32-bit floats reach: 9 x -0.4 rounds one step away from -3.6f.
      {{0, 1}, -3.6000001f, -0.6683902f},
      {{9, 1}, 3.6000001f, -0.6683902f},
      // The order of the float operations shows in the last digit.
      {{5, 3}, 0.39999986f, -2.0051706f},
  };
  for (const auto& c : cases) {
    const engine::Vec2 p = CGrid::GridToArea(c.cell);
    EXPECT_EQ(p.x, c.x) << c.cell.nColumn << "," << c.cell.nRow;
    EXPECT_EQ(p.y, c.y) << c.cell.nColumn << "," << c.cell.nRow;
  }
}

TEST(GridGeometry, AreaToGridFollowsTheCellBoundaries) {
  const AreaCase cases[] = {
      {0.0f, 0.0f, 5, 0},
      {-0.39f, 0.0f, 5, 0},
      {-0.41f, 0.0f, 4, 0},
      {0.41f, 0.0f, 6, 0},
      // Truncation towards zero: row 0 reaches one and a half pitches above the top row.
      {0.0f, 1.0f, 5, 0},
      {0.0f, 1.1f, 4, -1},
      // Exactly on the boundary between rows 0 and 1: row 1, whose shift moves x = 0 left.
      {0.0f, -0.3341951f, 4, 1},
      {-4.2f, 0.0f, 0, 0},
      {4.2f, 0.0f, 10, 0},
      {3.79f, -1.0f, 9, 1},
      // Not limited to the storage.
      {-4.9f, 0.0f, -1, 0},
      {4.9f, 0.0f, 11, 0},
      {0.0f, -133.5f, 5, 200},
  };
  for (const AreaCase& c : cases) {
    const CGrid::POS cell = CGrid::AreaToGrid(c.x, c.y);
    EXPECT_EQ(cell, (CGrid::POS{c.column, c.row}))
        << "(" << c.x << ", " << c.y << ") gave (" << cell.nColumn << ", " << cell.nRow << ")";
    EXPECT_EQ(CGrid::AreaToGrid(engine::Vec2{c.x, c.y}), cell);
  }
}

TEST(GridGeometry, EveryCellRoundTrips) {
  for (int r = 0; r < CConst::TOTAL_ARENA_ROWS; ++r) {
    for (int c = 0; c < CConst::TOTAL_ARENA_COLUMNS; ++c) {
      const CGrid::POS cell{c, r};
      ASSERT_EQ(CGrid::AreaToGrid(CGrid::GridToArea(cell)), cell) << c << "," << r;
    }
  }
}

TEST(GridGeometry, FarPointsDoNotOverflowTheConversion) {
  // Far outside the field: some cell outside the storage, never undefined behaviour.
  const CGrid::POS high = CGrid::AreaToGrid(0.0f, 1e30f);
  const CGrid::POS wide = CGrid::AreaToGrid(1e30f, 0.0f);
  EXPECT_LT(high.nRow, 0);
  EXPECT_EQ(wide.nRow, 0);
  EXPECT_TRUE(wide.nColumn < 0 || wide.nColumn > 10);
}

TEST(GridGeometry, NeighboursRunClockwiseFromUpRight) {
  // An even and an odd row: the odd one is shifted right, so its columns are one higher
  // for the diagonal neighbours.
  const CGrid::POS even{5, 4};
  const CGrid::POS evenExpected[6] = {{5, 3}, {6, 4}, {5, 5}, {4, 5}, {4, 4}, {4, 3}};
  const CGrid::POS odd{5, 5};
  const CGrid::POS oddExpected[6] = {{6, 4}, {6, 5}, {6, 6}, {5, 6}, {4, 5}, {5, 4}};
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(CGrid::GetTouchingBubble(even, n), evenExpected[n]) << "direction " << n;
    EXPECT_EQ(CGrid::GetTouchingBubble(odd, n), oddExpected[n]) << "direction " << n;
  }
}

TEST(GridGeometry, NeighboursAreMutual) {
  // Going in direction n and then in the opposite direction (n + 3) comes back.
  for (int r = 1; r < 20; ++r) {
    for (int c = 1; c < 10; ++c) {
      for (int n = 0; n < 6; ++n) {
        const CGrid::POS there = CGrid::GetTouchingBubble({c, r}, n);
        EXPECT_EQ(CGrid::GetTouchingBubble(there, (n + 3) % 6), (CGrid::POS{c, r}));
      }
    }
  }
}

TEST_F(GridTest, LookupsOutsideTheStorageAnswerNone) {
  // Fill the corner so that a wrong index would find something.
  grid->CreateBubbleInGrid(CBubble::STONE, CColour::NO_COLOUR, {0, 0});
  const CGrid::POS corner{0, 0};
  EXPECT_EQ(CGrid::GetTouchingBubble(corner, 3), (CGrid::POS{-1, 1}));
  EXPECT_EQ(CGrid::GetTouchingBubble(corner, 4), (CGrid::POS{-1, 0}));
  EXPECT_EQ(CGrid::GetTouchingBubble(corner, 5), (CGrid::POS{-1, -1}));
  for (int n = 3; n <= 5; ++n) EXPECT_EQ(grid->GetBubbleInGridAtPos(CGrid::GetTouchingBubble(corner, n)), nullptr);
  const CGrid::POS outside[] = {{-1, 0}, {11, 0}, {0, -1}, {0, 200}, {INT_MIN, 0}, {0, INT_MAX}};
  for (const CGrid::POS& p : outside) {
    EXPECT_EQ(grid->GetBubbleInGridAtPos(p), nullptr) << p.nColumn << "," << p.nRow;
    EXPECT_EQ(grid->RemoveBubbleFromGrid(p), nullptr);
  }
  EXPECT_NE(grid->GetBubbleInGridAtPos(0, 0), nullptr);
  EXPECT_EQ(grid->m_bBubblesInGrid, 1);
}

}  // namespace
}  // namespace gridtest
