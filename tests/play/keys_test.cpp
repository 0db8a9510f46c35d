// Play with the keys and the gamepad: an aim held by them is a pull of the crossbow, shows as
// one, and fires the very shot the pointer fires for the same angle and tension.
#include "play_fixture.h"

#include <functional>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "game/launcher/crossbow.h"
#include "game/launcher/launcher_keys.h"
#include "game/launcher/sights.h"
#include "game/launcher/squirrel.h"
#include "game/pieces/shooter.h"
#include "game/play/dialogs.h"

namespace play_test {
namespace {

// Red bubbles along the top with gaps, so that shots at nearby angles settle in different cells.
constexpr const char* kSpread = "0 0 . 0 . . 0 . 0 0 0 ";

class DeviceAimTest;

struct SDeviceCase {
  const char* szName;
  std::function<void(engine::Input&, DeviceAimTest&)> fnAim;  // leaves an aim held
  std::function<void(engine::Input&)> fnFire;
};

void PrintTo(const SDeviceCase& sCase, std::ostream* rOut) { *rOut << sCase.szName; }

class DeviceAimTest : public PlayTest, public ::testing::WithParamInterface<SDeviceCase> {
 public:
  /// Holds a key down for fSeconds, then lets go.
  void Hold(engine::Key key, double fSeconds) {
    platform->GetInput().ScriptKeyDown(key);
    Run(fSeconds);
    platform->GetInput().ScriptKeyUp(key);
    Run(0.05);
  }

 protected:
  Game::CLauncherKeys* Keys() { return Engine().scenes.FindFirstActive<Game::CLauncherKeys>(); }
};

TEST_P(DeviceAimTest, AShotLandsWhereTheSameAimByThePointerLands) {
  Game::CLevels::LevelData()[5] = kSpread;
  StartLevel(5);
  ASSERT_EQ(Play("until ready\n"), "script");
  Game::CCrossbow& rCrossbow = *Grid()->Crossbow;
  engine::Input& rInput = platform->GetInput();
  GetParam().fnAim(rInput, *this);
  Run(0.05);

  // The aim shows as a pointer's pull would: the bow turned and drawn, the sights on.
  ASSERT_TRUE(rCrossbow.IsHoldingAim());
  const float fAngle = rCrossbow.Angle();
  const float fTension = rCrossbow.Tension();
  EXPECT_NE(fAngle, 0.0f);
  EXPECT_GT(fTension, Game::CCrossbow::MIN_TENSION);
  EXPECT_NEAR(fAngle, Keys()->Angle(), 1e-3f);
  EXPECT_NEAR(fTension, Keys()->Tension(), 1e-4f);
  EXPECT_TRUE(rCrossbow.Sights->Object().ActiveInHierarchy());
  EXPECT_NEAR(rCrossbow.Sights->Sights[1]->GetTransform().LocalScale().x, 2.0f * fTension, 1e-4f);
  EXPECT_NEAR(rCrossbow.Shooter()->GetTransform().LocalPosition().y, -fTension, 1e-4f);

  GetParam().fnFire(rInput);
  ASSERT_EQ(Play("until ready\nreport\n"), "script");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front()["shooterTotal"], 24);
  const nlohmann::json sByDevice = lines.front()["rows"];
  // The next shooter shows the same aim, the player being still on the keys or the pad.
  EXPECT_TRUE(Grid()->Crossbow->IsHoldingAim());
  EXPECT_TRUE(Grid()->Crossbow->Sights->Object().ActiveInHierarchy());
  EXPECT_NEAR(Grid()->Crossbow->Angle(), fAngle, 1e-3f);

  MakePlatform({540, 960});
  StartLevel(5);
  ASSERT_EQ(
      Play("until ready\nshoot " + std::to_string(fAngle) + " " + std::to_string(fTension) + "\nuntil ready\nreport\n"),
      "script");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front()["rows"], sByDevice) << "angle " << fAngle << ", tension " << fTension;
}

const SDeviceCase kDeviceCases[] = {
    {"LeftThenEaseOffFiredBySpace",
     [](engine::Input&, DeviceAimTest& rTest) {
       rTest.Hold(engine::Key::Left, 0.4);
       rTest.Hold(engine::Key::Up, 0.25);
     },
     [](engine::Input& rInput) { rInput.ScriptKeyTap(engine::Key::Space); }},
    {"FarRightFiredByEnter", [](engine::Input&, DeviceAimTest& rTest) { rTest.Hold(engine::Key::Right, 0.9); },
     [](engine::Input& rInput) { rInput.ScriptKeyTap(engine::Key::Enter); }},
    {"StickUpAndLeftFiredByA",
     [](engine::Input& rInput, DeviceAimTest&) {
       rInput.ScriptPadAxis(engine::PadAxis::LeftX, -0.45f);
       rInput.ScriptPadAxis(engine::PadAxis::LeftY, -0.7f);
     },
     [](engine::Input& rInput) { rInput.ScriptPadTap(engine::PadButton::A); }},
};

INSTANTIATE_TEST_SUITE_P(Devices, DeviceAimTest, ::testing::ValuesIn(kDeviceCases),
                         [](const auto& sInfo) { return std::string(sInfo.param.szName); });

class KeysTest : public DeviceAimTest {};

TEST_F(KeysTest, HoldingATurnKeyTurnsFasterAndTheAimStopsAtTheLimits) {
  Game::CLevels::LevelData()[5] = kSpread;
  StartLevel(5);
  ASSERT_EQ(Play("until ready\n"), "script");
  Hold(engine::Key::Left, 0.25);
  const float fShort = Keys()->Angle();
  Hold(engine::Key::Right, 0.25);
  ASSERT_NEAR(Keys()->Angle(), 0.0f, 0.5f);
  Hold(engine::Key::Left, 0.75);
  // Three times as long turns more than three times as far.
  EXPECT_GT(Keys()->Angle(), 3.5f * fShort);
  Hold(engine::Key::Left, 3.0);
  EXPECT_EQ(Keys()->Angle(), Game::CCrossbow::MAX_ANGLE);
  EXPECT_NEAR(Grid()->Crossbow->Angle(), Game::CCrossbow::MAX_ANGLE, 1e-3f);
  Hold(engine::Key::Down, 2.0);
  EXPECT_EQ(Keys()->Tension(), Game::CCrossbow::MAX_TENSION);
  Hold(engine::Key::Up, 2.0);
  EXPECT_EQ(Keys()->Tension(), Game::CLauncherKeys::MIN_PULL);
  // Still a pull that fires.
  platform->GetInput().ScriptKeyTap(engine::Key::Space);
  Run(0.1);
  EXPECT_EQ(Grid()->ShooterTotal(), 24);
}

// Tab and the pad's X swap the crossbow's shooter with the squirrel's, and a held aim stays
// on the new shooter.
TEST_F(KeysTest, TabAndXSwapTheShooters) {
  Game::CLevels::LevelData()[5] = "0 1 2 0 1 2 0 1 2 0 1 ";
  StartLevel(5);
  ASSERT_EQ(Play("until ready\n"), "script");
  Game::CCrossbow& rCrossbow = *Grid()->Crossbow;
  Game::CSquirrel& rSquirrel = *Grid()->Squirrel;
  Hold(engine::Key::Left, 0.3);
  ASSERT_TRUE(rCrossbow.IsHoldingAim());
  for (const bool bPad : {false, true}) {
    SCOPED_TRACE(bPad ? "X" : "Tab");
    Game::CShooter* rLoaded = rCrossbow.Shooter();
    Game::CShooter* rHeld = rSquirrel.HeldShooter();
    ASSERT_NE(rLoaded, nullptr);
    ASSERT_NE(rHeld, nullptr);
    if (bPad) {
      platform->GetInput().ScriptPadTap(engine::PadButton::X);
    } else {
      platform->GetInput().ScriptKeyTap(engine::Key::Tab);
    }
    Run(0.05);
    EXPECT_EQ(rCrossbow.Shooter(), rHeld);
    EXPECT_EQ(rSquirrel.HeldShooter(), rLoaded);
    EXPECT_TRUE(rCrossbow.IsHoldingAim());
    EXPECT_NEAR(rHeld->GetTransform().LocalPosition().y, -rCrossbow.Tension(), 1e-4f);
  }
}

// Keys do not reach play under a dialog, and a pointer press takes over from them.
TEST_F(KeysTest, AnOpenDialogEndsAKeyAimAndKeepsTheKeys) {
  Game::CLevels::LevelData()[5] = kSpread;
  StartLevel(5);
  ASSERT_EQ(Play("until ready\n"), "script");
  Game::CCrossbow& rCrossbow = *Grid()->Crossbow;
  Hold(engine::Key::Left, 0.3);
  ASSERT_TRUE(rCrossbow.IsHoldingAim());
  Grid()->MessageVolume->Show();
  Run(0.6);
  EXPECT_FALSE(rCrossbow.IsHoldingAim());
  const float fAngle = Keys()->Angle();
  platform->GetInput().ScriptKeyTap(engine::Key::Space);
  platform->GetInput().ScriptKeyDown(engine::Key::Right);
  Run(0.3);
  platform->GetInput().ScriptKeyUp(engine::Key::Right);
  Run(0.05);
  EXPECT_EQ(Keys()->Angle(), fAngle);
  EXPECT_EQ(Grid()->ShooterTotal(), 25);
  EXPECT_FALSE(rCrossbow.IsHoldingAim());

  ASSERT_TRUE(platform->GetInput().ScriptClick("Cross"));
  Run(1.0);
  Hold(engine::Key::Left, 0.2);
  ASSERT_TRUE(rCrossbow.IsHoldingAim());
  const engine::Vec2 sPivot = rCrossbow.GetTransform().Position().XY();
  platform->GetInput().ScriptPressWorld(sPivot + engine::Vec2{0.0f, -0.5f});
  Run(0.05);
  EXPECT_FALSE(rCrossbow.IsHoldingAim());
  EXPECT_TRUE(rCrossbow.IsAiming());
  EXPECT_NEAR(rCrossbow.Angle(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace play_test
