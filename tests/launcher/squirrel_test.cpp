// The squirrel: taking shooters, the swap, recolouring and the sparkle trail.
#include "engine/render/animator.h"
#include "launcher_fixture.h"

namespace launcher_test {
namespace {

class SquirrelTest : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    BuildPlayScene();
  }

  /// Loads the crossbow through the squirrel and has it take the next shooter.
  void FirstLoad() {
    launcher.rSquirrel->GetShooter();
    launcher.rSquirrel->StartRoutine(launcher.rSquirrel->CoLoadCrossbow());
    Seconds(0.4f);
    launcher.rSquirrel->GetShooter();
  }

  void TapSquirrel() {
    const engine::Vec2 sAt = launcher.rSquirrel->GetTransform().Position().XY();
    Input().ScriptPressWorld(sAt);
    Frames(1);
    Input().ScriptReleaseWorld(sAt);
    Frames(1);
  }
};

TEST_F(SquirrelTest, TakesShootersOnlyInColoursOfTheGridAndWhileSomeRemain) {
  Bubble(2, 0, CColour::CYAN);
  Bubble(3, 0, CColour::CYAN);
  Counters(3, 2);
  CSquirrel* rSquirrel = launcher.rSquirrel;

  rSquirrel->GetShooter();
  CShooter* rHeld = rSquirrel->HeldShooter();
  ASSERT_NE(rHeld, nullptr);
  EXPECT_EQ(rHeld->Colour(), CColour::CYAN);
  EXPECT_EQ(rHeld->Grid, grid);
  EXPECT_EQ(grid->ShooterCounter(), 1);
  // Holding one already: nothing more.
  rSquirrel->GetShooter();
  EXPECT_EQ(rSquirrel->HeldShooter(), rHeld);
  EXPECT_EQ(grid->ShooterCounter(), 1);

  // The crossbow still gets the held one when none are left to hand out.
  grid->SetShooterCounter(0);
  rSquirrel->StartRoutine(rSquirrel->CoLoadCrossbow());
  Seconds(0.4f);
  EXPECT_EQ(launcher.rCrossbow->Shooter(), rHeld);
  rSquirrel->GetShooter();
  EXPECT_EQ(rSquirrel->HeldShooter(), nullptr);

  // No colour in the grid: nothing to take.
  grid->SetShooterCounter(2);
  grid->RemoveBubbleFromGrid({2, 0});
  grid->RemoveBubbleFromGrid({3, 0});
  rSquirrel->GetShooter();
  EXPECT_EQ(rSquirrel->HeldShooter(), nullptr);
  EXPECT_EQ(grid->ShooterCounter(), 2);
}

TEST_F(SquirrelTest, TapSwapsTheHeldShooterWithTheLoadedOne) {
  Bubble(2, 0, CColour::RED);
  Bubble(4, 0, CColour::GREEN);
  Counters(10, 10);
  FirstLoad();
  CShooter* rLoaded = launcher.rCrossbow->Shooter();
  CShooter* rHeld = launcher.rSquirrel->HeldShooter();
  ASSERT_NE(rLoaded, nullptr);
  ASSERT_NE(rHeld, nullptr);

  TapSquirrel();
  EXPECT_EQ(launcher.rCrossbow->Shooter(), rHeld);
  EXPECT_EQ(launcher.rSquirrel->HeldShooter(), rLoaded);
  engine::Transform& rGrasp = launcher.rSquirrel->Grasp->GetTransform();
  EXPECT_EQ(rLoaded->GetTransform().Parent(), &rGrasp);
  EXPECT_NEAR((rLoaded->GetTransform().Position() - rGrasp.Position()).XY().Length(), 0.0f, 1e-4f);
  EXPECT_EQ(rHeld->GetTransform().Parent(), &launcher.rCrossbow->GetTransform());
  EXPECT_NEAR((rHeld->GetTransform().Position().XY() - Pivot()).Length(), 0.0f, 1e-4f);
  EXPECT_EQ(grid->ShooterTotal(), 10);

  // Both stay where they were put over the next physics steps.
  Frames(10);
  EXPECT_NEAR((rLoaded->GetTransform().Position() - rGrasp.Position()).XY().Length(), 0.0f, 1e-4f);
  EXPECT_NEAR((rHeld->GetTransform().Position().XY() - Pivot()).Length(), 0.0f, 1e-4f);

  // With the crossbow empty (a shot in flight) a tap does nothing.
  Pull({0.0f, -2.0f});
  ASSERT_EQ(launcher.rCrossbow->Shooter(), nullptr);
  TapSquirrel();
  EXPECT_EQ(launcher.rSquirrel->HeldShooter(), rLoaded);
  EXPECT_EQ(launcher.rCrossbow->Shooter(), nullptr);
}

TEST_F(SquirrelTest, RecoloursTheHeldShooterWhenItsColourLeavesTheGrid) {
  Bubble(2, 0, CColour::RED);
  Counters(5, 5);
  CSquirrel* rSquirrel = launcher.rSquirrel;
  rSquirrel->GetShooter();
  CShooter* rHeld = rSquirrel->HeldShooter();
  ASSERT_EQ(rHeld->Colour(), CColour::RED);

  // Still present: kept.
  Bubble(3, 0, CColour::PINK);
  rSquirrel->CheckShooterColour();
  EXPECT_EQ(rHeld->Colour(), CColour::RED);

  grid->RemoveBubbleFromGrid({2, 0});
  rSquirrel->CheckShooterColour();
  EXPECT_EQ(rHeld->Colour(), CColour::PINK);
  EXPECT_TRUE(rHeld->spriteComponent->Enabled());

  // An emptied grid leaves no colour: the shooter is hidden and stays in the paw.
  grid->RemoveBubbleFromGrid({3, 0});
  rSquirrel->CheckShooterColour();
  EXPECT_EQ(rHeld->Colour(), CColour::NO_COLOUR);
  EXPECT_FALSE(rHeld->spriteComponent->Enabled());
  rSquirrel->StartRoutine(rSquirrel->CoLoadCrossbow());
  Seconds(0.4f);
  EXPECT_EQ(rSquirrel->HeldShooter(), rHeld);
  EXPECT_EQ(launcher.rCrossbow->Shooter(), nullptr);
}

TEST_F(SquirrelTest, TrailOfTheHeldShooterGoesOffAndOn) {
  Bubble(2, 0, CColour::RED);
  Counters(5, 5);
  CSquirrel* rSquirrel = launcher.rSquirrel;
  rSquirrel->SetShooterFairydustOff();  // nothing held: nothing happens
  rSquirrel->GetShooter();
  engine::SceneObject& rTrail = rSquirrel->HeldShooter()->fairyDust->Object();
  EXPECT_TRUE(rTrail.ActiveInHierarchy());
  rSquirrel->SetShooterFairydustOff();
  EXPECT_FALSE(rTrail.ActiveSelf());
  rSquirrel->SetShooterFairydustOn();
  EXPECT_TRUE(rTrail.ActiveSelf());

  CShooter* rHeld = rSquirrel->HeldShooter();
  rSquirrel->RemoveShooter();
  EXPECT_EQ(rSquirrel->HeldShooter(), nullptr);
  EXPECT_FALSE(rHeld->Object().ActiveSelf());
}

}  // namespace
}  // namespace launcher_test
