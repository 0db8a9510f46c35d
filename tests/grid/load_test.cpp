// Building levels into the grid: the level table, the format's letters, rows and scrolls.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/anim/ju_alpha.h"
#include "game/anim/ju_rotate.h"
#include "game/anim/ju_scale.h"
#include "game/view/game_camera.h"
#include "grid/grid_fixture.h"

namespace gridtest {
namespace {

using C = CColour;

// Loads level layouts into a real grid and checks which cells are filled, the counters, and the
// camera's scroll from row to row. A test starts the loader through the fixture or by hand, runs
// frames until its routine ends and compares Rows() with the expected text. Tests that look at
// scrolling must call AddCamera before they start a load, because the loader waits for the camera
// that the grid points to. The level table is shared by all tests, so an entry that is changed has
// to be put back.
float RowY(int row) { return static_cast<float>(-row) * CConst::BUBBLE_SPACE; }

class LoadTest : public GridTest {
 protected:
  // Puts the game camera on an object that already has an engine camera and links it to the grid.
  // Until this has run, `camera` is null and CameraY must not be called.
  Game::CGameCamera* AddCamera() {
    engine::SceneObject* object = Scene().CreateObject("GameCamera");
    object->AddComponent<engine::Camera>();
    camera = object->AddComponent<Game::CGameCamera>();
    grid->GameCamera = camera;
    return camera;
  }
  float CameraY() const { return camera->GetTransform().Position().y; }

  Game::CGameCamera* camera = nullptr;
};

TEST_F(LoadTest, LevelOneHoldsItsFiftySixBubbles) {
  LoadLevel(0);
  EXPECT_EQ(grid->m_bBubblesInGrid, 56);
  const std::array<std::int32_t, 9> counts = {21, 21, 14, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(grid->m_nGridColourCount, counts);
  // KindCounts fills the missing kinds with 0, so this also says that the level has nothing but
  // coloured bubbles.
  EXPECT_EQ(TypeCounts(), KindCounts({56}));
  const std::vector<std::string> rows = {
      ".. .. c0 c0 .. .. c1 c1 .. .. ..", ".. c0 c0 c0 .. c1 c1 c1 .. .. ..", ".. .. c0 c0 c2 c2 c1 c1 .. .. ..",
      ".. .. .. c2 c2 c2 .. .. .. .. ..", ".. .. c1 c1 c2 c2 c0 c0 .. .. ..", ".. c1 c1 c1 .. c0 c0 c0 .. .. ..",
      ".. .. c1 c1 c2 c2 c0 c0 .. .. ..", ".. c0 c0 c2 c2 c2 .. c1 c1 .. ..", ".. c0 c0 c0 c2 c2 .. c1 c1 c1 ..",
      ".. c0 c0 .. .. .. .. c1 c1 .. ..",
  };
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(grid->m_fLowestBubblePositionInGrid, RowY(9));
  EXPECT_EQ(grid->ShooterCounter(), 25);
  EXPECT_EQ(grid->ShooterTotal(), 25);
  // Every bubble sits on its cell's world point and belongs to this grid.
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 11; ++c) {
      if (CBubble* b = grid->GetBubbleInGridAtPos(c, r)) {
        EXPECT_EQ(b->Grid, grid);
        EXPECT_EQ(b->GetTransform().Position().XY(), CGrid::GridToArea({c, r}));
        // The joint has to hold the bubble at the same point where it is placed; a different
        // anchor would pull it out of its cell once physics runs.
        EXPECT_EQ(b->joint->ConnectedAnchor(), CGrid::GridToArea({c, r}));
        EXPECT_EQ(b->Object().Parent(), nullptr);
      }
    }
  }
}

TEST_F(LoadTest, LevelFortyTwoHasEveryKindOfTheTable) {
  LoadLevel(41);
  // The counts are in kind order and add up to the 173 bubbles checked next: 105 + 5 + 27 + 16 +
  // 20.
  EXPECT_EQ(TypeCounts(), KindCounts({105, 5, 27, 0, 16, 0, 0, 20}));
  EXPECT_EQ(grid->m_bBubblesInGrid, 173);
  const std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 21u);
  // Row 4 read cell by cell: mystery runs around a stone that does not end them.
  EXPECT_EQ(rows[4], ".. c3 c3 m1 m1 t- m0 m0 c2 c2 ..");
  EXPECT_EQ(rows[8], ".. m3 m3 m3 c3 t- c0 m0 m0 m0 ..");
  EXPECT_EQ(grid->ShooterTotal(), 50);
  EXPECT_EQ(grid->m_fLowestBubblePositionInGrid, RowY(20));
}

TEST_F(LoadTest, LevelFiftyIsLevelFortyThree) {
  LoadLevel(42);
  const std::vector<std::string> fortyThree = Rows();
  // A fresh grid for the second level, as every level gets a fresh play scene.
  grid = Scene().CreateObject("Grid 2")->AddComponent<CGrid>();
  // Turned off before a frame runs, as this test drives the loader itself. LoadLevel and Rows()
  // both go through the `grid` member, so from here on they use the new grid.
  grid->SetEnabled(false);
  LoadLevel(49);
  EXPECT_EQ(Rows(), fortyThree);
  // Two loads that built nothing would also be equal, so the rows must not be empty.
  EXPECT_FALSE(fortyThree.empty());
}

struct FormatCase {
  const char* name;
  const char* layout;
  int section;
  std::vector<std::string> rows;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name << " \"" << c.layout << "\""; }

// LoadTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class FormatTest : public LoadTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTest, ReadsTheLayout) {
  const FormatCase& c = GetParam();
  LoadLayout(c.layout, c.section);
  EXPECT_EQ(Rows(), c.rows);
}

// Rows() stops at the lowest occupied row, so an empty row shows up only above a filled one.
const std::string kEmptyRow = ".. .. .. .. .. .. .. .. .. .. ..";

// A letter m or w opens a run in which bare digits keep that kind, until another letter such as c
// ends it: "m1 2c3" gives m1, m2, c3. In the swap case w0 and ten dots fill the eleven cells of
// row 0, so the 4 becomes w4 in row 1: neither empty cells nor a new row end a run. Spaces take up
// no cell, which is why twelve digits written together wrap after the eleventh.
INSTANTIATE_TEST_SUITE_P(
    Cells, FormatTest,
    ::testing::Values(
        // Section 0 maps the digit 5 to YELLOW, section 1 to RED.
        FormatCase{"DigitInSection0", "5", 0, {"c5 .. .. .. .. .. .. .. .. .. .."}},
        FormatCase{"DigitInSection1", "5", 1, {"c0 .. .. .. .. .. .. .. .. .. .."}},
        FormatCase{"Section2Colours", "0 1 2 3 4 5 6 7 8", 2, {"c1 c0 c4 c7 c2 c3 c6 c5 c8 .. .."}},
        FormatCase{"MysteryRun", "m1 2c3", 0, {"m1 m2 c3 .. .. .. .. .. .. .. .."}},
        FormatCase{"StoneInsideARun", "m1 t 2c3", 0, {"m1 t- m2 c3 .. .. .. .. .. .. .."}},
        FormatCase{"SwapRunAcrossRows",
                   "w0 . . . . . . . . . . 4c4",
                   0,
                   {"w0 .. .. .. .. .. .. .. .. .. ..", "w4 c4 .. .. .. .. .. .. .. .. .."}},
        FormatCase{"LetterCells", "t g k e v", 0, {"t- g- k- e- v- .. .. .. .. .. .."}},
        FormatCase{"TwelveCellsWrap",
                   "000000000001",
                   0,
                   {"c0 c0 c0 c0 c0 c0 c0 c0 c0 c0 c0", "c1 .. .. .. .. .. .. .. .. .. .."}},
        // Unknown characters and the digit 9 (outside a section's nine colours) are empty cells.
        FormatCase{"OtherCharactersAreEmpty", ".x9#0", 0, {".. .. .. .. c0 .. .. .. .. .. .."}},
        FormatCase{"EmptyRowsCount", ". . . . . . . . . . . 8", 0, {kEmptyRow, "c8 .. .. .. .. .. .. .. .. .. .."}}),
    [](const ::testing::TestParamInfo<FormatCase>& param) { return std::string(param.param.name); });

TEST_F(LoadTest, AnEmptyLayoutSetsTheCountersAndEnds) {
  AddCamera();
  const float cameraStart = CameraY();
  Game::CLevels::SetCurrentLevel(30);
  std::string& entry = Game::CLevels::LevelData()[30];
  const std::string kept = entry;
  entry.clear();
  // Starts from counts that are not zero, so the check below proves that the loader clears them
  // even when there is nothing to build.
  grid->m_nGridColourCount.fill(3);
  const engine::RoutineHandle load = grid->StartRoutine(grid->CoLoadLevel());
  // The entry can be put back at once because StartRoutine runs the loader's first step before it
  // returns.
  entry = kept;
  EXPECT_TRUE(load.Done()) << "ends in its first step";
  EXPECT_EQ(grid->m_bBubblesInGrid, 0);
  EXPECT_EQ(grid->m_nGridColourCount, (std::array<std::int32_t, 9>{}));
  EXPECT_EQ(grid->ShooterCounter(), 36);
  EXPECT_EQ(grid->ShooterTotal(), 36);
  EXPECT_EQ(grid->m_fLowestBubblePositionInGrid, 0.0f);
  EXPECT_EQ(CameraY(), cameraStart);
}

TEST_F(LoadTest, APartialLastRowIsBuiltWithoutAScroll) {
  AddCamera();
  const std::string full = "0 0 0 0 0 0 0 0 0 0 0 ";
  // Row 0 gives 11 bubbles, row 1 gives 10 and the unfinished row 2 gives 3, which makes 24.
  LoadLayout(full + full + "1 1 1", 0);
  // Row 1's column 10 lies outside the field and stays empty.
  EXPECT_EQ(grid->m_bBubblesInGrid, 24);
  EXPECT_EQ(Rows().back(), "c1 c1 c1 .. .. .. .. .. .. .. ..");
  // Row 2 holds bubbles but is not complete, so the lowest position stays at row 1.
  EXPECT_EQ(grid->m_fLowestBubblePositionInGrid, RowY(1));
  EXPECT_FLOAT_EQ(CameraY(), RowY(1) - camera->m_fPositionOffset) << "the camera stops at the last complete row";
}

TEST_F(LoadTest, TheCameraFollowsRowByRow) {
  AddCamera();
  Game::CLevels::SetCurrentLevel(0);
  const engine::RoutineHandle load = grid->StartRoutine(grid->CoLoadLevel());
  // Row 0 comes at once; the loader then waits for the camera before row 1.
  EXPECT_FALSE(load.Done());
  // No frame has run yet: row 0 was built inside StartRoutine.
  EXPECT_EQ(Rows().size(), 1u);
  float lowestSeen = 0.0f;
  int frames = 0;
  while (!load.Done() && frames < 2000) {
    engine.RunFrame();
    ++frames;
    // The next row comes only once the camera has reached the last one (and has since
    // taken at most its first step towards the new one).
    if (grid->m_fLowestBubblePositionInGrid < lowestSeen) {
      // lowestSeen still holds the previous row here, so this compares the camera with the row it
      // had to reach before the new one was built. The tolerance allows for the one step it may
      // have taken since.
      EXPECT_NEAR(CameraY(), lowestSeen - camera->m_fPositionOffset, 0.081f);
    }
    // Rows further down have smaller y values, so the minimum is the lowest row so far.
    lowestSeen = std::min(lowestSeen, grid->m_fLowestBubblePositionInGrid);
  }
  EXPECT_TRUE(load.Done());
  EXPECT_EQ(lowestSeen, RowY(9));
  EXPECT_FLOAT_EQ(CameraY(), RowY(9) - camera->m_fPositionOffset);
  EXPECT_GT(frames, 9) << "at least a frame per scroll";
}

TEST_F(LoadTest, AnEmptyBlockScrollsButCreatesNothing) {
  AddCamera();
  for (const int rows : {24, 36}) {
    std::string layout;
    // The two spellings put the space after or before each dot. Joined, they leave two spaces at
    // one row break and none at the next, and both must still count as eleven cells a row.
    for (int row = 0; row < rows; ++row) layout += row % 2 == 0 ? ". . . . . . . . . . . " : " . . . . . . . . . . .";
    const int frames = LoadLayout(layout);
    EXPECT_EQ(grid->m_bBubblesInGrid, 0) << rows;
    EXPECT_EQ(grid->m_fLowestBubblePositionInGrid, RowY(rows - 1)) << rows;
    EXPECT_FLOAT_EQ(CameraY(), RowY(rows - 1) - camera->m_fPositionOffset) << rows;
    // Each row after the first needs a scroll of at least one frame, so 24 rows take 23 frames or
    // more.
    EXPECT_GE(frames, rows - 1) << rows;
  }
}

TEST_F(LoadTest, BubblesSpinInWithinAQuarterSecond) {
  LoadLayout("0 1 t", 0);
  // Cell 2 is the stone from "t", so the effect is checked on a bubble without a colour.
  CBubble* b = grid->GetBubbleInGridAtPos(2, 0);
  ASSERT_NE(b, nullptr);
  const engine::SceneObject& o = b->Object();
  EXPECT_NE(o.GetComponent<Game::CJuScale>(), nullptr);
  EXPECT_NE(o.GetComponent<Game::CJuRotate>(), nullptr);
  EXPECT_NE(o.GetComponent<Game::CJuAlpha>(), nullptr);
  EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 0.1f);
  Frames(3);
  const float midway = o.GetTransform().LocalScale().x;
  EXPECT_GT(midway, 0.1f);
  Frames(15);  // 0.3 s in all
  // The three effects remove themselves when they end; what they leave behind is checked below.
  EXPECT_EQ(o.GetComponent<Game::CJuScale>(), nullptr);
  EXPECT_EQ(o.GetComponent<Game::CJuRotate>(), nullptr);
  EXPECT_EQ(o.GetComponent<Game::CJuAlpha>(), nullptr);
  EXPECT_EQ(o.GetTransform().LocalScale(), (engine::Vec3{1, 1, 1}));
  // Two full turns, kept as 720 degrees and not reduced to 0.
  EXPECT_FLOAT_EQ(o.GetTransform().LocalRotation(), 720.0f);
  EXPECT_FLOAT_EQ(o.GetComponent<engine::SpriteRenderer>()->Alpha(), 1.0f);
}

TEST_F(LoadTest, RowsPastTheStorageAreIgnored) {
  std::string layout;
  // Five rows more than the 200 the grid can store.
  for (int r = 0; r < 205; ++r) layout += "4 4 4 4 4 4 4 4 4 4 4 ";
  LoadLayout(layout, 0);
  // Eleven bubbles in each even row, ten in each odd one (column 10 lies outside the field).
  EXPECT_EQ(grid->m_bBubblesInGrid, 2100);
  EXPECT_EQ(grid->m_nGridColourCount[C::TURQUOISE], 2100);
  EXPECT_EQ(grid->m_fLowestBubblePositionInGrid, RowY(199));
  EXPECT_NE(grid->GetBubbleInGridAtPos(10, 198), nullptr);
  EXPECT_NE(grid->GetBubbleInGridAtPos(9, 199), nullptr);
  EXPECT_EQ(grid->GetBubbleInGridAtPos(10, 199), nullptr);
}

}  // namespace
}  // namespace gridtest
