// A pull of the crossbow held while a dialog opens: the dialog ends it, and letting go fires
// nothing, neither behind the dialog nor once play runs again.
#include "play_fixture.h"

#include "engine/input/input.h"
#include "game/launcher/crossbow.h"
#include "game/play/dialogs.h"

namespace play_test {
namespace {

struct SOpenCase {
  const char* szName;
  bool bPause;  // the back key opens the pause dialog; else the volume dialog opens
};

void PrintTo(const SOpenCase& sCase, std::ostream* rOut) { *rOut << sCase.szName; }

class PullUnderDialogTest : public PlayTest, public ::testing::WithParamInterface<SOpenCase> {};

TEST_P(PullUnderDialogTest, OpeningADialogEndsThePullWithoutAShot) {
  Game::CLevels::LevelData()[5] = ". . . . . 0 . . . . . ";
  StartLevel(5);
  ASSERT_EQ(Play("until ready\n"), "script");
  Game::CCrossbow& rCrossbow = *Grid()->Crossbow;
  engine::Input& rInput = platform->GetInput();
  const engine::Vec2 sPivot = rCrossbow.GetTransform().Position().XY();
  const engine::Vec2 sPulled = sPivot + engine::Vec2{0.0f, -0.8f};
  rInput.ScriptPressWorld(sPivot);
  Run(0.05);
  rInput.ScriptDragWorld(sPulled);
  Run(0.1);
  ASSERT_TRUE(rCrossbow.IsAiming());
  ASSERT_NEAR(rCrossbow.Tension(), 0.8f, 1e-3f);

  if (GetParam().bPause) {
    rInput.ScriptKeyTap(engine::Key::Back);
  } else {
    Grid()->MessageVolume->Show();
  }
  Run(0.6);
  EXPECT_FALSE(rCrossbow.IsAiming());
  EXPECT_EQ(rCrossbow.Tension(), 0.0f);
  rInput.ScriptReleaseWorld(sPulled);
  Run(0.1);
  if (GetParam().bPause) {
    ASSERT_TRUE(rInput.ScriptClick("Resume"));
  } else {
    ASSERT_TRUE(rInput.ScriptClick("Cross"));
  }
  Run(1.0);
  EXPECT_EQ(Engine().time.Scale(), 1.0f);
  EXPECT_EQ(Grid()->ShooterTotal(), 25);
  EXPECT_NE(rCrossbow.Shooter(), nullptr);
  EXPECT_FALSE(rCrossbow.IsAiming());
  // Still the player's to fire.
  ASSERT_EQ(Play("until ready 5\nshoot 0 0.8\nwait 0.1\nreport\n"), "script");
  EXPECT_EQ(lines.front()["shooterTotal"], 24);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, PullUnderDialogTest,
                         ::testing::Values(SOpenCase{"Pause", true}, SOpenCase{"Volume", false}),
                         [](const auto& sInfo) { return std::string(sInfo.param.szName); });

}  // namespace
}  // namespace play_test
