// The launcher inside a level's own introduction: loading, camera, first reload, first shot.
#include "engine/render/sprite_renderer.h"
#include "game/launcher/shooter_number.h"
#include "launcher_fixture.h"
#include "levels/levels.h"

namespace launcher_test {
namespace {

TEST_F(LauncherTest, LevelIntroductionLoadsTheCrossbowAndTheFirstShotResolves) {
  CLevels::SetCurrentLevel(0);
  BuildPlayScene();
  grid->SetEnabled(true);  // the level introduction runs from the grid's scene start
  for (int n = 0; n < 60 * 20 && grid->IsIntroductionRunning(); ++n) Frames(1);
  ASSERT_FALSE(grid->IsIntroductionRunning());

  const std::int32_t nShooters = CLevels::Shooters();
  ASSERT_NE(launcher.rCrossbow->Shooter(), nullptr);
  ASSERT_NE(launcher.rSquirrel->HeldShooter(), nullptr);
  EXPECT_EQ(grid->ShooterCounter(), nShooters - 2);
  EXPECT_EQ(grid->ShooterTotal(), nShooters);
  EXPECT_EQ(launcher.rShooterNumber->label->Text(), std::to_string(nShooters));
  // The camera followed the rows down: the view's bottom edge is 6.4 below the last row.
  const float fBottom =
      launcher.rGameCamera->GetTransform().Position().y - launcher.rGameCamera->VisibleHeight() * 0.5f;
  EXPECT_NEAR(fBottom, grid->m_fLowestBubblePositionInGrid - 6.4f, 1e-3f);
  // The launcher moved with it and stays on screen.
  EXPECT_NEAR(launcher.rViewBottom->GetTransform().Position().y, fBottom, 1e-4f);
  EXPECT_NEAR(Pivot().y, fBottom + 3.65f, 1e-4f);

  CShooter* rShot = launcher.rCrossbow->Shooter();
  Pull({0.0f, -2.0f});
  EXPECT_EQ(grid->ShooterTotal(), nShooters - 1);
  EXPECT_EQ(launcher.rShooterNumber->label->Text(), std::to_string(nShooters - 1));
  for (int n = 0; n < 120 && !rShot->HandedOver(); ++n) Frames(1);
  ASSERT_TRUE(rShot->HandedOver());
  Seconds(2.0f);
  // Reloaded from the paw, and a new shooter taken.
  EXPECT_NE(launcher.rCrossbow->Shooter(), nullptr);
  EXPECT_NE(launcher.rSquirrel->HeldShooter(), nullptr);
  EXPECT_EQ(grid->ShooterCounter(), nShooters - 3);
}

}  // namespace
}  // namespace launcher_test
