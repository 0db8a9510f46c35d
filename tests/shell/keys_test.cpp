// Dialogs and the map worked with the keys and the gamepad alone: the focus moves between
// their buttons, wraps, is drawn highlighted, and Enter or A presses the focused button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/script/report.h"
#include "app/script/run_options.h"

#include "engine/audio/audio.h"
#include "engine/render/ui.h"
#include "engine/services/adverts.h"
#include "game/launcher/crossbow.h"
#include "game/launcher/launcher_keys.h"
#include "game/play/button_focus.h"
#include "game/play/dialog_back.h"
#include "game/play/grid_play.h"
#include "game/play/messages.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

class KeysTest : public ShellTest {
 protected:
  CRun& Play() { return StartInGame(); }
  CRun& Map() {
    CRun& rRun = Start("en", "Map");
    rRun.Frames(2);
    return rRun;
  }
  void Tap(engine::Key key, float fSeconds = 0.1f) {
    Run().Input().ScriptKeyTap(key);
    Run().Seconds(fSeconds);
  }
  // The names of the buttons drawn highlighted now.
  std::vector<std::string> Highlighted() {
    std::vector<std::string> rNames;
    for (engine::UiButton* rButton : Run().Scenes().FindAllActive<engine::UiButton>()) {
      const auto* rGraphic = rButton->Object().GetComponent<engine::UiElement>();
      if (rGraphic == nullptr || !rGraphic->HighlightLook()) continue;
      rNames.push_back(rButton->Object().Name());
      // The tint is in the colour the renderer is given.
      EXPECT_LT(rGraphic->DrawColor().b, rGraphic->GetColor().b) << rNames.back();
    }
    return rNames;
  }
};

TEST_F(KeysTest, PauseThenQuitWithTheKeysAlone) {
  CRun& rRun = Play();
  Tap(engine::Key::Back, 0.7f);
  ASSERT_NE(rRun.Find("MessagePaused"), nullptr);
  ASSERT_EQ(rRun.Engine().time.Scale(), 0.0f);
  // Escape was a key: the focus shows on Resume at once.
  EXPECT_EQ(Highlighted(), std::vector<std::string>{"Resume"});
  Tap(engine::Key::Right);
  EXPECT_EQ(Highlighted(), std::vector<std::string>{"Quit"});
  Tap(engine::Key::Enter);
  ASSERT_TRUE(rRun.UntilScene("Map", 0.5f));
  EXPECT_EQ(rRun.Engine().time.Scale(), 1.0f);
}

TEST_F(KeysTest, TheMapsLevelDialogIsOpenedAndPlayedWithThePad) {
  CRun& rRun = Map();
  rRun.Input().ScriptPadTap(engine::PadButton::Down);  // the first press only shows the focus
  rRun.Seconds(0.1f);
  EXPECT_EQ(Highlighted(), std::vector<std::string>{"Level 0"});  // the level to play next
  rRun.Input().ScriptPadTap(engine::PadButton::A);
  rRun.Seconds(0.6f);
  ASSERT_NE(rRun.Find("MessagePlay"), nullptr);
  EXPECT_EQ(Highlighted(), std::vector<std::string>{"Play"});
  rRun.Input().ScriptPadTap(engine::PadButton::Up);
  rRun.Seconds(0.1f);
  EXPECT_EQ(Highlighted(), std::vector<std::string>{"Close"});
  rRun.Input().ScriptPadTap(engine::PadButton::Down);
  rRun.Seconds(0.1f);
  rRun.Input().ScriptPadTap(engine::PadButton::A);
  EXPECT_TRUE(rRun.UntilScene("Game", 4.0f));
}

// The rope sounds as the pull grows, as under a finger: turning at one pull is silent.
TEST_F(KeysTest, TheRopeSoundsWhenTheKeysPullHarderNotWhileTheyTurn) {
  CRun& rRun = Play();
  // The level's start, until the shooter is loaded and the first level's hint has gone.
  const Game::CCrossbow* rCrossbow = rRun.Scenes().FindFirstActive<Game::CCrossbow>();
  ASSERT_NE(rCrossbow, nullptr);
  for (int n = 0; n < 900 && rCrossbow->Shooter() == nullptr; ++n) rRun.Frame();
  rRun.Seconds(3.5f);
  ASSERT_NE(rCrossbow->Shooter(), nullptr);
  ASSERT_EQ(Game::CDialogBack::Newest(), nullptr);
  const auto fnSounds = [&] { return rRun.Platform().GetAudio().PlayCount("Crossbow"); };
  const int nBefore = fnSounds();
  Run().Input().ScriptKeyDown(engine::Key::Left);
  rRun.Seconds(0.5f);
  Run().Input().ScriptKeyUp(engine::Key::Left);
  rRun.Seconds(0.1f);
  EXPECT_EQ(fnSounds(), nBefore + 1);  // the string drawn once, on showing the aim
  Tap(engine::Key::Up, 0.2f);
  EXPECT_EQ(fnSounds(), nBefore + 1);  // easing off is silent
  Tap(engine::Key::Down, 0.2f);
  EXPECT_TRUE(rCrossbow->IsHoldingAim());
  EXPECT_EQ(fnSounds(), nBefore + 2);
}

struct SMoveCase {
  const char* szName;
  bool bMap;                                                // the map with two sections open, else the pause dialog
  std::vector<std::pair<engine::Key, const char*>> rSteps;  // a key and the button focused after it
};

void PrintTo(const SMoveCase& sCase, std::ostream* rOut) { *rOut << sCase.szName; }

class FocusMoveTest : public KeysTest, public ::testing::WithParamInterface<SMoveCase> {};

TEST_P(FocusMoveTest, MovesToTheNearestButtonAndWraps) {
  if (GetParam().bMap) {
    Store([](engine::Settings& rStore) {
      rStore.SetInt("CurrentSection", 1);
      rStore.SetInt("HighestLevel", 15);
    });
    Map();
    Tap(engine::Key::Enter);  // shows the focus, presses nothing
    EXPECT_EQ(Run().Find("MessagePlay"), nullptr);
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"Level 15"});
  } else {
    Play();
    Tap(engine::Key::Back, 0.7f);
  }
  for (const auto& [key, szFocused] : GetParam().rSteps) {
    Tap(key);
    EXPECT_EQ(Highlighted(), std::vector<std::string>{szFocused}) << "after key " << static_cast<int>(key);
  }
  // A press of the pointer hides the focus until the next key.
  Run().Input().ScriptPress({5.0f, 5.0f});
  Run().Input().ScriptRelease({5.0f, 5.0f});
  Run().Seconds(0.1f);
  EXPECT_TRUE(Highlighted().empty());
}

using engine::Key;
const SMoveCase kMoveCases[] = {
    {"PauseDialog",
     false,
     {{Key::Right, "Quit"}, {Key::Right, "Resume"}, {Key::Left, "Quit"}, {Key::Down, "Resume"}, {Key::Up, "Quit"}}},
    // Section 1's buttons (levels 10 to 19 by index) in rows of 4, 4 and 2 over the Left and
    // Right buttons; the focus starts on the level to play next.
    {"Map",
     true,
     {{Key::Up, "Level 11"},
      {Key::Right, "Level 12"},
      {Key::Right, "Level 13"},
      {Key::Right, "Level 14"},  // the row's end: on to the next row
      {Key::Down, "Level 18"},
      {Key::Down, "Left"},
      {Key::Right, "Right"},
      {Key::Right, "Level 10"},  // the last button: round to the first
      {Key::Left, "Right"}}},
};

INSTANTIATE_TEST_SUITE_P(Screens, FocusMoveTest, ::testing::ValuesIn(kMoveCases),
                         [](const auto& sInfo) { return std::string(sInfo.param.szName); });

// From the consent screen to a won first level with the keyboard alone, in German on a fresh
// store. The shots are a line the level solver found for seed 1 (angles in degrees, the pull
// 0.8 the keys start with; "swap" is the squirrel's swap before the shot), each turned into
// arrow-key holds and taps.
class KeyboardGame : public KeysTest {
 protected:
  // The turn the keys give over nFrames frames of holding, as the launcher ramps it up.
  static float Turn(int nFrames) {
    float fHeld = 0.0f;
    float fTurn = 0.0f;
    for (int n = 0; n < nFrames; ++n) {
      fHeld += 1.0f / 60.0f;
      const float fRamp = std::min(fHeld / Game::CLauncherKeys::TURN_RAMP, 1.0f);
      fTurn += Game::CLauncherKeys::TURN_SPEED * (1.0f + fRamp * (Game::CLauncherKeys::TURN_FAST - 1.0f)) / 60.0f;
    }
    return fTurn;
  }
  // Turns the aim by about fTo - fFrom: one long hold of the arrow key towards it, then
  // single-frame taps either way, the counts chosen from the launcher's ramp alone (the test
  // plays blind, as a player counting key presses would).
  void TurnTo(float fFrom, float fTo) {
    const float fTap = Turn(1);
    const float fWant = std::fabs(fTo - fFrom);
    int nBestHold = 0;
    int nBestTaps = 0;
    float fBestError = fWant;
    for (int nHold = 0; nHold <= 120; ++nHold) {
      const float fHeld = Turn(nHold);
      const int nTaps = static_cast<int>(std::lround((fWant - fHeld) / fTap));
      if (std::abs(nTaps) > 12) continue;
      const float fError = std::fabs(fHeld + static_cast<float>(nTaps) * fTap - fWant);
      if (fError < fBestError) {
        fBestError = fError;
        nBestHold = nHold;
        nBestTaps = nTaps;
      }
    }
    const engine::Key eTowards = fTo > fFrom ? engine::Key::Left : engine::Key::Right;
    const engine::Key eBack = fTo > fFrom ? engine::Key::Right : engine::Key::Left;
    if (nBestHold > 0) {
      Run().Input().ScriptKeyDown(eTowards);
      Run().Frames(nBestHold);
      Run().Input().ScriptKeyUp(eTowards);
      Run().Frames(1);
    }
    for (int n = 0; n < std::abs(nBestTaps); ++n) {
      Run().Input().ScriptKeyTap(nBestTaps > 0 ? eTowards : eBack);
      Run().Frames(1);
    }
  }
  // Frames until a shot can be fired with nothing over the field (two frames in a row, as the
  // shot before finishes resolving a frame after the next shooter is loaded).
  bool UntilReady(Game::CGrid& rGrid, float fTimeout) {
    int nReadyFrames = 0;
    for (int n = 0; n < static_cast<int>(fTimeout * 60.0f); ++n) {
      const bool bCovered = Game::CDialogBack::Newest() != nullptr || rGrid.MessageReadySetGo->Object().ActiveSelf() ||
                            rGrid.MessagePopTheTop->Object().ActiveSelf() ||
                            rGrid.MessagePopInTime->Object().ActiveSelf();
      const bool bReady = App::CReport::PlayState(rGrid) == "aiming" && !rGrid.Crossbow->IsAiming() && !bCovered;
      nReadyFrames = bReady ? nReadyFrames + 1 : 0;
      if (nReadyFrames >= 2) return true;
      Run().Frame();
    }
    return false;
  }
};

TEST_F(KeyboardGame, FromTheConsentToAWonLevel) {
  CRun& rRun = Start("de");
  App::SRunOptions sOptions = App::CurrentRunOptions();
  sOptions.nSeed = 1;  // read when the start-up scene seeds the play
  App::SetCurrentRunOptions(sOptions);
  ASSERT_EQ(rRun.SceneName(), "GDPR");
  Tap(engine::Key::Enter);  // the first key only shows the focus, on "Ja"
  Tap(engine::Key::Enter);
  ASSERT_TRUE(rRun.UntilScene("Game", 8.0f));
  Game::CGrid* rGrid = rRun.Scenes().FindFirstActive<Game::CGrid>();
  Game::CLauncherKeys* rKeys = rRun.Scenes().FindFirstActive<Game::CLauncherKeys>();
  ASSERT_NE(rGrid, nullptr);
  ASSERT_NE(rKeys, nullptr);
  EXPECT_EQ(Game::CLevels::CurrentLevel(), 0);

  const struct {
    float fAngle;
    bool bSwap;
  } rShots[] = {{-70.62f, false}, {-73.62f, true}, {4.50f, true}, {-75.25f, false}, {-73.62f, false}};
  for (const auto& sShot : rShots) {
    ASSERT_TRUE(UntilReady(*rGrid, 60.0f)) << "never ready for the shot at " << sShot.fAngle;
    if (sShot.bSwap) Tap(engine::Key::Tab, 0.5f);
    TurnTo(rKeys->Angle(), sShot.fAngle);
    // Counted presses land near the solver's angle, not on it; these presses win the level.
    EXPECT_NEAR(rKeys->Angle(), sShot.fAngle, 1.5f);
    EXPECT_NEAR(rKeys->Tension(), 0.8f, 1e-4f);
    Tap(engine::Key::Space, 0.1f);
  }
  bool bWonShown = false;
  for (int n = 0; n < 60 * 60 && !bWonShown; ++n) {
    rRun.Frame();
    bWonShown = rGrid->MessageWon->Object().ActiveInHierarchy();
  }
  ASSERT_TRUE(bWonShown) << App::CReport::PlayState(*rGrid);
  EXPECT_EQ(rGrid->MessageWon->Title->Text(), "Level 1 geschafft!");
  EXPECT_FALSE(rGrid->MessageLost->Object().ActiveInHierarchy());
}

}  // namespace
}  // namespace shell_test
