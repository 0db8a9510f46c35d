// Shots in flight: where they land, the side walls, the top line and the toss.
#include <algorithm>
#include <cmath>

#include "launcher_fixture.h"

namespace launcher_test {
namespace {

class FlightTest : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    BuildPlayScene();
  }

  /// Runs frames until the shooter has been handed to the grid (at most two seconds).
  void FlyUntilHandedOver(CShooter* rShooter) {
    for (int n = 0; n < 120 && !rShooter->HandedOver(); ++n) {
      Frames(1);
      fMinX = std::min(fMinX, rShooter->GetTransform().Position().x);
      if (rShooter->body->Velocity().x > 0.0f) bTurnedRight = true;
    }
  }

  float fMinX = 100.0f;
  bool bTurnedRight = false;
};

TEST_F(FlightTest, StraightFullPullLandsBelowTheTwoBubblesItTouches) {
  for (std::int32_t c = 0; c < 11; ++c) Bubble(c, 0);
  for (std::int32_t c = 0; c < 10; ++c) Bubble(c, 1);
  Counters(5, 5);
  CShooter* rShooter = Load(CColour::GREEN);

  Pull({0.0f, -2.0f});
  ASSERT_EQ(launcher.rCrossbow->Shooter(), nullptr);
  EXPECT_EQ(grid->ShooterTotal(), 4);
  Frames(2);  // the push acts in the next physics step
  // Full speed, straight up.
  EXPECT_NEAR(rShooter->body->Velocity().y, 12.8f, 0.01f);
  EXPECT_EQ(rShooter->body->Velocity().x, 0.0f);

  FlyUntilHandedOver(rShooter);
  ASSERT_TRUE(rShooter->HandedOver());
  // Row 1's bubbles at x = -0.4 and 0.4 stop it; its centre was last in the empty cell (5, 2).
  CBubble* rLanded = grid->GetBubbleInGridAtPos({5, 2});
  ASSERT_NE(rLanded, nullptr);
  EXPECT_EQ(rLanded->Colour(), CColour::GREEN);
  EXPECT_EQ(grid->m_bBubblesInGrid, 22);
  // The shooter is hidden at once and goes back to its pool a second later.
  EXPECT_FALSE(rShooter->spriteComponent->Enabled());
  EXPECT_FALSE(rShooter->collider->Enabled());
  EXPECT_TRUE(rShooter->Object().ActiveSelf());
  Seconds(1.1f);
  EXPECT_FALSE(rShooter->Object().ActiveSelf());
  EXPECT_EQ(grid->GetBubbleInGridAtPos({5, 2}), rLanded);
}

TEST_F(FlightTest, ShotBouncesOffASideWallAtTheSameSpeed) {
  for (std::int32_t c = 0; c < 11; ++c) Bubble(c, 0);
  Counters(5, 5);
  CShooter* rShooter = Load(CColour::GREEN);

  Pull({1.0f, -0.5f});  // up and to the left, 63 degrees from vertical
  Frames(2);
  const engine::Vec2 sStart = rShooter->body->Velocity();
  ASSERT_LT(sStart.x, 0.0f);
  FlyUntilHandedOver(rShooter);
  ASSERT_TRUE(rShooter->HandedOver());
  EXPECT_TRUE(bTurnedRight);
  // It turns back within one step of the limit; the reflection keeps the speed.
  EXPECT_GT(fMinX, -3.8f - 0.26f);
  EXPECT_LT(fMinX, -3.5f);
  // Landed right of the wall, in row 1 under the full top row (the shooter waits, hidden, on
  // the cell it settled into).
  const CGrid::POS sCell = CGrid::AreaToGrid(rShooter->GetTransform().Position().XY());
  EXPECT_EQ(sCell.nRow, 1);
  EXPECT_GT(sCell.nColumn, 0);
  EXPECT_NE(grid->GetBubbleInGridAtPos(sCell), nullptr);
}

TEST_F(FlightTest, BounceKeepsTheSpeedAtTheReflection) {
  Counters(5, 5);
  Bubble(0, 0);
  CShooter* rShooter = Load(CColour::GREEN);
  Pull({1.0f, -0.5f});
  Frames(2);
  const float fSpeed = rShooter->body->Velocity().Length();
  for (int n = 0; n < 60 && !bTurnedRight; ++n) {
    Frames(1);
    if (rShooter->body->Velocity().x > 0.0f) bTurnedRight = true;
  }
  ASSERT_TRUE(bTurnedRight);
  EXPECT_NEAR(rShooter->body->Velocity().Length(), fSpeed, 1e-3f);
  EXPECT_GT(rShooter->body->Velocity().y, 0.0f);
}

TEST_F(FlightTest, ShotCrossingTheTopLandsInTheLastEmptyCellAndStays) {
  Bubble(0, 0);
  Counters(5, 5);
  CShooter* rShooter = Load(CColour::GREEN);

  Pull({0.0f, -2.0f});
  FlyUntilHandedOver(rShooter);
  ASSERT_TRUE(rShooter->HandedOver());
  EXPECT_EQ(rShooter->m_rLastVacantGridPosition, (CGrid::POS{5, 0}));
  CBubble* rLanded = grid->GetBubbleInGridAtPos({5, 0});
  ASSERT_NE(rLanded, nullptr);
  EXPECT_NEAR(rShooter->GetTransform().Position().y, 0.0f, 1e-6f);
  Seconds(1.5f);
  // Row 0 holds: the new bubble is attached and does not fall.
  EXPECT_EQ(grid->GetBubbleInGridAtPos({5, 0}), rLanded);
  EXPECT_EQ(grid->m_bBubblesInGrid, 2);
}

TEST_F(FlightTest, RecordsOnlyEmptyCellsInsideTheWalls) {
  Bubble(3, 4);
  Counters(5, 5);
  CShooter* rShooter = CShooter::SpawnShooterColoured(nullptr, {0.0f, -9.0f, 0.0f}, CColour::RED);
  rShooter->Grid = grid;
  struct Case {
    engine::Vec2 sAt;
    CGrid::POS sRecorded;
  };
  const engine::Vec2 sOccupied = CGrid::GridToArea({3, 4});
  const Case sCases[] = {
      {CGrid::GridToArea({6, 3}), {6, 3}},
      {sOccupied, {6, 3}},      // a bubble's cell keeps the previous record
      {{3.8f, -2.0f}, {6, 3}},  // on the limit: strict, nothing recorded
      {{-3.8f, -2.0f}, {6, 3}},
      {{3.79f, -2.0f}, CGrid::AreaToGrid(3.79f, -2.0f)},
  };
  for (const Case& c : sCases) {
    SCOPED_TRACE(testing::Message() << "(" << c.sAt.x << ", " << c.sAt.y << ")");
    rShooter->GetTransform().SetPosition({c.sAt.x, c.sAt.y, 0.0f});
    rShooter->FixedUpdate();
    EXPECT_EQ(rShooter->m_rLastVacantGridPosition, c.sRecorded);
  }
  EXPECT_FALSE(rShooter->HandedOver());
}

// A component that notes where its object is in each Update, before the frame's routines run.
class CPositionProbe : public engine::Component {
 public:
  void Update() override { sLast = GetTransform().Position().XY(); }
  engine::Vec2 sLast{};
};

TEST_F(FlightTest, TheTossArrivesAtTheCrossbowAsTheSquirrelLetsGo) {
  Bubble(0, 0);
  Counters(5, 5);
  CSquirrel* rSquirrel = launcher.rSquirrel;
  rSquirrel->GetShooter();
  CShooter* rShooter = rSquirrel->HeldShooter();
  ASSERT_NE(rShooter, nullptr);
  EXPECT_EQ(rShooter->GetTransform().Parent(), &rSquirrel->Grasp->GetTransform());
  auto* rProbe = rShooter->Object().AddComponent<CPositionProbe>();

  engine::RoutineHandle hLoad = rSquirrel->StartRoutine(rSquirrel->CoLoadCrossbow());
  EXPECT_EQ(rSquirrel->animationController->CurrentState(), CSquirrel::STATE_TOSS);
  for (int n = 0; n < 60 && !hLoad.Done(); ++n) Frames(1);
  ASSERT_TRUE(hLoad.Done());
  // Where the throw had carried it in the frame of the hand-over.
  const engine::Vec2 sMiss = rProbe->sLast - Pivot();
  EXPECT_LT(sMiss.Length(), 0.12f) << sMiss.x << ", " << sMiss.y;
  EXPECT_EQ(launcher.rCrossbow->Shooter(), rShooter);
  EXPECT_EQ(rSquirrel->HeldShooter(), nullptr);
  EXPECT_EQ(rSquirrel->animationController->CurrentState(), CSquirrel::STATE_IDLE);
  // Loaded: on the pivot, at rest and floating.
  Frames(5);
  EXPECT_NEAR((rShooter->GetTransform().Position().XY() - Pivot()).Length(), 0.0f, 1e-4f);
  EXPECT_EQ(rShooter->body->GravityScale(), 0.0f);
  rShooter->Object().RemoveComponent(rProbe);
}

}  // namespace
}  // namespace launcher_test
