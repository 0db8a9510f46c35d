// The resolution of a landed shot through to the end of a level, with no messages wired.
#include "engine/render/animator.h"
#include "launcher_fixture.h"

namespace launcher_test {
namespace {

class ResolutionTest : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    BuildPlayScene();
  }

  /// A fired shooter of that colour that has just passed the top edge over the empty row-0
  /// cell sCell, the last empty cell it crossed, handed to the grid.
  engine::RoutineHandle Land(CColour::COLOUR colour, CGrid::POS sCell) {
    const float fX = CGrid::GridToArea(sCell).x;
    CShooter* rShooter = CShooter::SpawnShooterColoured(nullptr, {fX, 0.05f, 0.0f}, colour);
    rShooter->Grid = grid;
    rShooter->m_rLastVacantGridPosition = sCell;
    shot = rShooter;
    return grid->StartRoutine(grid->CoShooterHitBubble(rShooter, nullptr));
  }

  const std::string& SquirrelState() const { return launcher.rSquirrel->animationController->CurrentState(); }

  CShooter* shot = nullptr;
};

TEST_F(ResolutionTest, ShotThatGoesOnReloadsTheCrossbowAndEnds) {
  Bubble(0, 0, CColour::RED);
  Bubble(1, 0, CColour::GREEN);
  Counters(6, 4);
  launcher.rSquirrel->GetShooter();  // the next one, in the paw
  CShooter* rNext = launcher.rSquirrel->HeldShooter();
  launcher.rCrossbow->CalculateTensionAndAngle({0.3f, -0.3f});
  launcher.rCrossbow->AimBow();

  engine::RoutineHandle hShot = Land(CColour::GREEN, {2, 0});
  const double fLanded = platform->GetEngine().time.Now();
  // Landed at once: a bubble of the shot's colour in its cell; the shooter hidden at its cell.
  ASSERT_NE(grid->GetBubbleInGridAtPos({2, 0}), nullptr);
  EXPECT_EQ(grid->GetBubbleInGridAtPos({2, 0})->Colour(), CColour::GREEN);
  EXPECT_EQ(shot->GetTransform().Position().XY(), CGrid::GridToArea({2, 0}));
  EXPECT_FALSE(rNext->fairyDust->Object().ActiveSelf());
  EXPECT_FALSE(hShot.Done());

  for (int n = 0; n < 600 && !hShot.Done(); ++n) Frames(1);
  ASSERT_TRUE(hShot.Done());
  // The camera followed, the bow was reset and reloaded with the held shooter, and the
  // squirrel took the next one.
  EXPECT_NEAR(launcher.rGameCamera->GetTransform().Position().y,
              std::min(grid->m_fLowestBubblePositionAbsolute, 0.0f) - launcher.rGameCamera->m_fPositionOffset, 1e-4f);
  EXPECT_EQ(launcher.rCrossbow->Angle(), 0.0f);
  EXPECT_EQ(launcher.rCrossbow->Shooter(), rNext);
  EXPECT_TRUE(rNext->fairyDust->Object().ActiveSelf());
  ASSERT_NE(launcher.rSquirrel->HeldShooter(), nullptr);
  EXPECT_NE(launcher.rSquirrel->HeldShooter(), rNext);
  EXPECT_EQ(grid->ShooterCounter(), 2);
  EXPECT_EQ(grid->ShooterTotal(), 6);
  EXPECT_EQ(SquirrelState(), CSquirrel::STATE_IDLE);
  // The shooter itself went back to its pool a second after the landing.
  while (platform->GetEngine().time.Now() < fLanded + 0.95) Frames(1);
  EXPECT_TRUE(shot->Object().ActiveSelf());
  Seconds(0.1f);
  EXPECT_FALSE(shot->Object().ActiveSelf());
}

TEST_F(ResolutionTest, WinThrowsTheUnfiredShootersThenWaitsForTheGems) {
  Bubble(4, 0, CColour::RED);
  Bubble(6, 0, CColour::RED);
  Counters(4, 2);
  launcher.rSquirrel->GetShooter();
  CShooter* rHeld = launcher.rSquirrel->HeldShooter();
  ASSERT_NE(rHeld, nullptr);

  engine::RoutineHandle hShot = Land(CColour::RED, {5, 0});
  // Three reds: the grid is empty straight away.
  EXPECT_EQ(grid->m_bBubblesInGrid, 0);
  // A gem of this shot still on its way down.
  grid->m_nActiveGemCounter += 1;

  // Settle (0.25 s), the scroll, and the one-second pause before the bonus.
  Seconds(1.0f);
  EXPECT_EQ(grid->ShooterTotal(), 4);
  for (int n = 0; n < 300 && grid->ShooterTotal() == 4; ++n) Frames(1);
  // The held shooter is discarded; then one bonus throw every 0.2 s counts the shots down.
  EXPECT_FALSE(rHeld->Object().ActiveSelf());
  EXPECT_EQ(launcher.rSquirrel->HeldShooter(), nullptr);
  EXPECT_EQ(SquirrelState(), CSquirrel::STATE_SHOOT);
  EXPECT_EQ(grid->ShooterTotal(), 3);
  Seconds(0.2f);
  EXPECT_EQ(grid->ShooterTotal(), 2);
  Seconds(0.45f);
  EXPECT_EQ(grid->ShooterTotal(), 0);
  EXPECT_EQ(SquirrelState(), CSquirrel::STATE_SHOOT);
  Seconds(0.2f);
  // Happy before the gems are in; the level does not end while one is falling.
  EXPECT_EQ(SquirrelState(), CSquirrel::STATE_HAPPY);
  Seconds(3.0f);
  EXPECT_FALSE(hShot.Done());

  grid->m_nActiveGemCounter = 0;
  Seconds(1.9f);
  EXPECT_FALSE(hShot.Done());  // the banner's two seconds
  Seconds(0.2f);
  EXPECT_TRUE(hShot.Done());
  EXPECT_EQ(SquirrelState(), CSquirrel::STATE_HAPPY);
}

TEST_F(ResolutionTest, LastShotWithBubblesLeftLosesAfterTheGems) {
  Bubble(0, 0, CColour::RED);
  Bubble(1, 0, CColour::RED);
  Counters(0, 0);  // the shot was the last one
  grid->m_nActiveGemCounter = 1;

  engine::RoutineHandle hShot = Land(CColour::GREEN, {5, 0});
  Seconds(3.0f);
  EXPECT_FALSE(hShot.Done());
  // Sad only once no gem is falling.
  EXPECT_EQ(SquirrelState(), CSquirrel::STATE_IDLE);
  EXPECT_EQ(launcher.rCrossbow->Shooter(), nullptr);

  grid->m_nActiveGemCounter = 0;
  Frames(2);
  EXPECT_EQ(SquirrelState(), CSquirrel::STATE_SAD);
  Seconds(1.9f);
  EXPECT_FALSE(hShot.Done());
  Seconds(0.2f);
  EXPECT_TRUE(hShot.Done());
  EXPECT_EQ(grid->ShooterTotal(), 0);
  EXPECT_EQ(grid->m_bBubblesInGrid, 3);
}

TEST_F(ResolutionTest, ShotThatPopsTheLastBubblesWinsWithNoShooterLeft) {
  Bubble(4, 0, CColour::RED);
  Bubble(6, 0, CColour::RED);
  Counters(0, 0);
  engine::RoutineHandle hShot = Land(CColour::RED, {5, 0});
  for (int n = 0; n < 600 && !hShot.Done(); ++n) Frames(1);
  ASSERT_TRUE(hShot.Done());
  EXPECT_EQ(SquirrelState(), CSquirrel::STATE_HAPPY);
}

}  // namespace
}  // namespace launcher_test
