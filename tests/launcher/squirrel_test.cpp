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

// A bubble falling past the launcher may touch a shooter that has not been fired: in the paw,
// on its way to the bow, or in the bow. Only a fired shot lands, so that one stays in play.
enum class EUnfired { InPaw, Tossed, InBow };

void PrintTo(EUnfired where, std::ostream* rOut) {
  *rOut << (where == EUnfired::InPaw ? "in the paw" : where == EUnfired::Tossed ? "tossed" : "in the bow");
}

class UnfiredShooterTest : public SquirrelTest, public ::testing::WithParamInterface<EUnfired> {};

TEST_P(UnfiredShooterTest, BubbleFallingOntoItLandsNothing) {
  Bubble(0, 0, CColour::CYAN);
  Counters(5, 5);
  CSquirrel* rSquirrel = launcher.rSquirrel;
  rSquirrel->GetShooter();
  CShooter* rShooter = rSquirrel->HeldShooter();
  ASSERT_NE(rShooter, nullptr);
  if (GetParam() != EUnfired::InPaw) rSquirrel->StartRoutine(rSquirrel->CoLoadCrossbow());
  Seconds(GetParam() == EUnfired::Tossed ? 0.1f : 0.4f);
  if (GetParam() == EUnfired::InBow) {
    ASSERT_EQ(launcher.rCrossbow->Shooter(), rShooter);
  }

  // A bubble cut loose from the grid, dropped onto the shooter.
  CBubble* rFalling = Bubble(5, 3, CColour::RED);
  grid->RemoveBubbleFromGrid({5, 3});
  const engine::Vec3 sAt = rShooter->GetTransform().Position();
  rFalling->GetTransform().SetPosition({sAt.x, sAt.y + 0.3f, 0.0f});
  rFalling->StartFall({sAt.x, sAt.y + 1.0f, 0.0f});
  Seconds(0.6f);

  EXPECT_FALSE(rShooter->HandedOver());
  EXPECT_TRUE(rShooter->spriteComponent->Enabled());
  EXPECT_TRUE(rShooter->Object().ActiveInHierarchy());
  EXPECT_EQ(grid->m_bBubblesInGrid, 1);
  if (GetParam() != EUnfired::InPaw) {
    EXPECT_EQ(launcher.rCrossbow->Shooter(), rShooter);
  }
}

std::string UnfiredName(const ::testing::TestParamInfo<EUnfired>& sInfo) {
  switch (sInfo.param) {
    case EUnfired::InPaw: return "InPaw";
    case EUnfired::Tossed: return "Tossed";
    case EUnfired::InBow: return "InBow";
  }
  return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Launcher, UnfiredShooterTest,
                         ::testing::Values(EUnfired::InPaw, EUnfired::Tossed, EUnfired::InBow), UnfiredName);

}  // namespace
}  // namespace launcher_test
