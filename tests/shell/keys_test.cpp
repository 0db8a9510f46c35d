// Dialogs and the map worked with the keys and the gamepad alone: the focus moves between
// their buttons, wraps, is drawn highlighted, and Enter or A presses the focused button.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/audio/audio.h"
#include "engine/render/ui.h"
#include "engine/services/adverts.h"
#include "game/launcher/crossbow.h"
#include "game/play/button_focus.h"
#include "game/play/dialog_back.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

class KeysTest : public ShellTest {
 protected:
  CRun& Play() {
    CRun& rRun = Start("en");
    EXPECT_TRUE(rRun.UntilScene("Game", 4.0f));
    rRun.Frames(2);
    if (engine::LocalAdverts* rAdverts = rRun.Platform().GetAdverts()) rAdverts->CloseInterstitial();
    rRun.Frames(1);
    return rRun;
  }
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

}  // namespace
}  // namespace shell_test
