// Dialogs and the map worked with the keys and the gamepad alone: the focus moves between
// their buttons, wraps, is drawn highlighted, and Enter or A presses the focused button.
#include <gtest/gtest.h>

#include <SDL.h>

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
#include "game/play/dialogs.h"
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
  // The focus ring drawn around a button's picture, or null when none shows.
  static const engine::UiImage* Ring(const engine::SceneObject& rButton) {
    for (const engine::Transform* rChild : rButton.GetTransform().Children()) {
      const auto* rImage = rChild->Object().GetComponent<engine::UiImage>();
      if (rChild->Object().Name() == "Focus Ring" && rImage != nullptr && rImage->Visible() &&
          rChild->Object().ActiveInHierarchy()) {
        return rImage;
      }
    }
    return nullptr;
  }
  // The names of the buttons drawn highlighted now; each, and only they, wear the focus ring.
  std::vector<std::string> Highlighted() {
    std::vector<std::string> rNames;
    for (engine::UiButton* rButton : Run().Scenes().FindAllActive<engine::UiButton>()) {
      const auto* rGraphic = rButton->Object().GetComponent<engine::UiElement>();
      if (rGraphic == nullptr) continue;
      const engine::UiImage* rRing = Ring(rButton->Object());
      if (!rGraphic->HighlightLook()) {
        EXPECT_EQ(rRing, nullptr) << rButton->Object().Name() << " wears a ring unfocused";
        continue;
      }
      rNames.push_back(rButton->Object().Name());
      // The tint is in the colour the renderer is given.
      EXPECT_LT(rGraphic->DrawColor().b, rGraphic->GetColor().b) << rNames.back();
      // The ring: around the picture, drawn over it.
      if (rRing == nullptr) {
        ADD_FAILURE() << rNames.back() << " has no focus ring";
        continue;
      }
      EXPECT_GT(rRing->Width(), rGraphic->Width()) << rNames.back();
      EXPECT_GT(rRing->Height(), rGraphic->Height()) << rNames.back();
      EXPECT_EQ(rRing->SortingLayerIndex(), rGraphic->SortingLayerIndex()) << rNames.back();
      EXPECT_GT(rRing->SortingOrder(), rGraphic->SortingOrder()) << rNames.back();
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
  EXPECT_EQ(Highlighted(), std::vector<std::string>{"Help"});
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
  // The level's start, until the shooter is loaded and the first level's hint is closed.
  const Game::CCrossbow* rCrossbow = rRun.Scenes().FindFirstActive<Game::CCrossbow>();
  ASSERT_NE(rCrossbow, nullptr);
  for (int n = 0; n < 900 && rCrossbow->Shooter() == nullptr; ++n) rRun.Frame();
  rRun.Seconds(0.5f);
  ASSERT_TRUE(rRun.Tap("Hide"));  // the hint waits for its button
  rRun.Seconds(1.0f);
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
     {{Key::Right, "Help"},
      {Key::Right, "Quit"},
      {Key::Right, "Resume"},
      {Key::Left, "Quit"},
      {Key::Down, "Resume"},
      {Key::Up, "Quit"},
      {Key::Left, "Help"}}},
    // Section 1's buttons (levels 10 to 19 by index) in rows of 4, 4 and 2 over the Left and
    // Right buttons and the way to the player's levels; the focus starts on the level to play
    // next.
    {"Map",
     true,
     {{Key::Up, "Level 11"},
      {Key::Right, "Level 12"},
      {Key::Right, "Level 13"},
      {Key::Right, "Level 14"},  // the row's end: on to the next row
      {Key::Down, "Level 18"},
      {Key::Down, "MyLevels"},
      {Key::Left, "Left"},
      {Key::Right, "Right"},
      {Key::Right, "MyLevels"},  // nothing further right: on to the next row
      {Key::Right, "Right"}}},
};

INSTANTIATE_TEST_SUITE_P(Screens, FocusMoveTest, ::testing::ValuesIn(kMoveCases),
                         [](const auto& sInfo) { return std::string(sInfo.param.szName); });

// The volume dialog with the keys or the pad alone: opened from play by its key, its sliders
// are stops of the focus that left and right step by a tenth, and the tick keeps the result.
struct SVolumeDevice {
  const char* szName;
  std::function<void(engine::Input&, engine::Key)> fnPress;  // a key, or the pad's button for it
};

void PrintTo(const SVolumeDevice& sDevice, std::ostream* rOut) { *rOut << sDevice.szName; }

class VolumeKeysTest : public KeysTest, public ::testing::WithParamInterface<SVolumeDevice> {
 protected:
  void Press(engine::Key key) {
    GetParam().fnPress(Run().Input(), key);
    Run().Seconds(0.1f);
  }
};

TEST_P(VolumeKeysTest, SlidersAreSteppedAndKept) {
  CRun& rRun = Play();
  Game::CGrid* rGrid = rRun.Scenes().FindFirstActive<Game::CGrid>();
  ASSERT_NE(rGrid, nullptr);
  // Past the level's introduction, and its help dialog, which would take the keys, closed.
  for (int n = 0; n < 900 && (rGrid->Crossbow == nullptr || rGrid->Crossbow->Shooter() == nullptr); ++n) rRun.Frame();
  rRun.Seconds(0.5f);
  ASSERT_TRUE(rRun.Tap("Hide"));
  rRun.Seconds(1.0f);
  ASSERT_EQ(Game::CDialogBack::Newest(), nullptr);
  Press(engine::Key::Volume);
  rRun.Seconds(0.8f);
  ASSERT_NE(rRun.Find("MessageVolume"), nullptr);
  const Game::CSlider& rSound = *rGrid->MessageVolume->sliderSound;
  const Game::CSlider& rMusic = *rGrid->MessageVolume->sliderMusic;
  EXPECT_EQ(Highlighted(), std::vector<std::string>{"Tick"});

  using engine::Key;
  using VNames = std::vector<std::string>;
  const struct {
    Key key;
    VNames rFocused;
    float fSound;
    float fMusic;
  } rSteps[] = {
      {Key::Up, {"MusicMinus", "MusicPlus"}, 0.5f, 0.5f},  // the slider above, both its ends lit
      {Key::Left, {"MusicMinus", "MusicPlus"}, 0.5f, 0.4f},
      {Key::Left, {"MusicMinus", "MusicPlus"}, 0.5f, 0.3f},
      {Key::Up, {"SoundMinus", "SoundPlus"}, 0.5f, 0.3f},
      {Key::Right, {"SoundMinus", "SoundPlus"}, 0.6f, 0.3f},
      {Key::Down, {"MusicMinus", "MusicPlus"}, 0.6f, 0.3f},
      {Key::Down, {"Tick"}, 0.6f, 0.3f},
      {Key::Right, {"Cross"}, 0.6f, 0.3f},  // on the buttons' row left and right move
      {Key::Left, {"Tick"}, 0.6f, 0.3f},
  };
  for (const auto& sStep : rSteps) {
    Press(sStep.key);
    EXPECT_EQ(Highlighted(), sStep.rFocused) << "after key " << static_cast<int>(sStep.key);
    EXPECT_NEAR(rSound.Value(), sStep.fSound, 1e-4f);
    EXPECT_NEAR(rMusic.Value(), sStep.fMusic, 1e-4f);
  }
  EXPECT_FALSE(rRun.Settings().HasKey("Sound Volume"));  // nothing kept before the tick
  Press(Key::Enter);
  rRun.Seconds(0.8f);
  EXPECT_EQ(rRun.Find("MessageVolume"), nullptr);
  EXPECT_NEAR(rRun.Settings().GetFloat("Sound Volume"), 0.6f, 1e-4f);
  EXPECT_NEAR(rRun.Settings().GetFloat("Music Volume"), 0.3f, 1e-4f);
}

// A slider the focus is on steps at the first left or right, even just after the pointer
// was used: no key press is spent on showing the focus there.
TEST_F(KeysTest, AFocusedSliderStepsAtOnceAfterThePointer) {
  CRun& rRun = Play();
  Game::CGrid* rGrid = rRun.Scenes().FindFirstActive<Game::CGrid>();
  ASSERT_NE(rGrid, nullptr);
  for (int n = 0; n < 900 && (rGrid->Crossbow == nullptr || rGrid->Crossbow->Shooter() == nullptr); ++n) rRun.Frame();
  rRun.Seconds(0.5f);
  ASSERT_TRUE(rRun.Tap("Hide"));  // the hint waits for its button
  rRun.Seconds(1.0f);
  Tap(engine::Key::Volume, 0.8f);
  ASSERT_NE(rRun.Find("MessageVolume"), nullptr);
  const Game::CSlider& rMusic = *rGrid->MessageVolume->sliderMusic;
  Tap(engine::Key::Up);  // on to the music slider
  ASSERT_EQ(Highlighted(), (std::vector<std::string>{"MusicMinus", "MusicPlus"}));
  ASSERT_TRUE(rRun.Tap("MusicPlus"));  // the pointer
  EXPECT_NEAR(rMusic.Value(), 0.6f, 1e-4f);
  Tap(engine::Key::Right);
  EXPECT_NEAR(rMusic.Value(), 0.7f, 1e-4f);
  EXPECT_EQ(Highlighted(), (std::vector<std::string>{"MusicMinus", "MusicPlus"}));
  Tap(engine::Key::Left);
  EXPECT_NEAR(rMusic.Value(), 0.6f, 1e-4f);
}

engine::PadButton PadFor(engine::Key key) {
  switch (key) {
    case engine::Key::Up: return engine::PadButton::Up;
    case engine::Key::Down: return engine::PadButton::Down;
    case engine::Key::Left: return engine::PadButton::Left;
    case engine::Key::Right: return engine::PadButton::Right;
    case engine::Key::Volume: return engine::PadButton::Y;
    default: return engine::PadButton::A;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, VolumeKeysTest,
    ::testing::Values(SVolumeDevice{"Keys", [](engine::Input& rInput, engine::Key key) { rInput.ScriptKeyTap(key); }},
                      SVolumeDevice{"Pad",
                                    [](engine::Input& rInput, engine::Key key) { rInput.ScriptPadTap(PadFor(key)); }}),
    [](const auto& sInfo) { return std::string(sInfo.param.szName); });

// From the consent screen to a won first level with the keyboard alone, in German on a fresh
// store: the solver's shots, each turned into arrow-key holds and taps.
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
  // Closes the interstitial card that covers a level's start, or a hint, with the back key.
  virtual void CloseCover() { Tap(engine::Key::Back); }
  // Frames until a shot can be fired with nothing over the field (two frames in a row, as the
  // shot before finishes resolving a frame after the next shooter is loaded).
  bool UntilReady(Game::CGrid& rGrid, float fTimeout) {
    int nReadyFrames = 0;
    for (int n = 0; n < static_cast<int>(fTimeout * 60.0f); ++n) {
      // The level's hint waits for its button: the same key closes it.
      const Game::CDialogBack* rNewest = Game::CDialogBack::Newest();
      if (Run().Input().ModalActive() ||
          (rNewest != nullptr && rNewest->Object().GetComponent<Game::CMessageHelp>() != nullptr)) {
        CloseCover();
        nReadyFrames = 0;
        continue;
      }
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
  void ExpectWon(Game::CGrid& rGrid) {
    bool bWonShown = false;
    for (int n = 0; n < 60 * 60 && !bWonShown; ++n) {
      Run().Frame();
      bWonShown = rGrid.MessageWon->Object().ActiveInHierarchy();
    }
    ASSERT_TRUE(bWonShown) << App::CReport::PlayState(rGrid);
    EXPECT_EQ(rGrid.MessageWon->Title->Text(), "Level 1 geschafft!");
    EXPECT_FALSE(rGrid.MessageLost->Object().ActiveInHierarchy());
  }
  // A line the level solver found for seed 1: angles in degrees, the pull 0.8 the keys start
  // with and a full push of the stick gives; "swap" is the squirrel's swap before the shot.
  struct SShot {
    float fAngle;
    bool bSwap;
  };
  static constexpr SShot kWinningLine[] = {
      {-70.62f, false}, {-73.62f, true}, {4.50f, true}, {-75.25f, false}, {-73.62f, false}};
};

TEST_F(KeyboardGame, FromTheConsentToAWonLevel) {
  // With adverts served, so that the consent question is asked.
  CRun& rRun = StartWithAdverts("de");
  App::SRunOptions sOptions = App::CurrentRunOptions();
  sOptions.nSeed = 1;  // read when the start-up scene seeds the play
  App::SetCurrentRunOptions(sOptions);
  ASSERT_EQ(rRun.SceneName(), "GDPR");
  rRun.Seconds(0.5f);
  ASSERT_NE(rRun.Find("Yes"), nullptr);
  Tap(engine::Key::Enter);  // the first key only shows the focus, on "Ja"
  EXPECT_EQ(Highlighted(), std::vector<std::string>{"Yes"});
  Tap(engine::Key::Enter);
  ASSERT_TRUE(rRun.UntilScene("Game", 8.0f));
  EXPECT_EQ(rRun.Settings().GetString("GDPR"), "Yes");
  Game::CGrid* rGrid = rRun.Scenes().FindFirstActive<Game::CGrid>();
  Game::CLauncherKeys* rKeys = rRun.Scenes().FindFirstActive<Game::CLauncherKeys>();
  ASSERT_NE(rGrid, nullptr);
  ASSERT_NE(rKeys, nullptr);
  EXPECT_EQ(Game::CLevels::CurrentLevel(), 0);

  for (const SShot& sShot : kWinningLine) {
    ASSERT_TRUE(UntilReady(*rGrid, 60.0f)) << "never ready for the shot at " << sShot.fAngle;
    if (sShot.bSwap) Tap(engine::Key::Tab, 0.5f);
    TurnTo(rKeys->Angle(), sShot.fAngle);
    // Counted presses land near the solver's angle, not on it; these presses win the level.
    EXPECT_NEAR(rKeys->Angle(), sShot.fAngle, 1.5f);
    EXPECT_NEAR(rKeys->Tension(), 0.8f, 1e-4f);
    Tap(engine::Key::Space, 0.1f);
  }
  ExpectWon(*rGrid);
}

// The same game with a gamepad alone, its events coming through SDL's own queue from SDL's
// virtual controller, plugged in once the game is running.
class PadGame : public KeyboardGame {
 protected:
  void TearDown() override {
    if (m_nPad >= 0) SDL_JoystickDetachVirtual(m_nPad);
    KeyboardGame::TearDown();
  }
  void PlugIn() {
    m_nPad = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(m_nPad, 0) << SDL_GetError();
    const SDL_JoystickID nId = SDL_JoystickGetDeviceInstanceID(m_nPad);
    Run().Frames(2);
    m_rPad = SDL_JoystickFromInstanceID(nId);
    ASSERT_NE(m_rPad, nullptr) << "the game did not open the pad";
  }
  void CloseCover() override { Press(SDL_CONTROLLER_BUTTON_B); }
  void Press(SDL_GameControllerButton eButton) {
    SDL_JoystickSetVirtualButton(m_rPad, eButton, 1);
    Run().Frames(1);
    SDL_JoystickSetVirtualButton(m_rPad, eButton, 0);
    Run().Seconds(0.1f);
  }
  // The stick pushed all the way towards where the shot should go (a full push is the
  // crossbow's full pull), or let go with fDegrees empty.
  void Stick(std::optional<float> fDegrees) {
    const float fRadians = fDegrees.value_or(0.0f) * 0.017453292f;
    const float fPush = fDegrees ? 32767.0f : 0.0f;
    SDL_JoystickSetVirtualAxis(m_rPad, SDL_CONTROLLER_AXIS_LEFTX,
                               static_cast<Sint16>(std::lround(-std::sin(fRadians) * fPush)));
    SDL_JoystickSetVirtualAxis(m_rPad, SDL_CONTROLLER_AXIS_LEFTY,
                               static_cast<Sint16>(std::lround(-std::cos(fRadians) * fPush)));
    Run().Frames(2);
  }

 private:
  int m_nPad = -1;
  SDL_Joystick* m_rPad = nullptr;
};

TEST_F(PadGame, FromTheConsentToAWonLevel) {
  CRun& rRun = StartReadingPads("de", EAdverts::StandIn);
  App::SRunOptions sOptions = App::CurrentRunOptions();
  sOptions.nSeed = 1;
  App::SetCurrentRunOptions(sOptions);
  ASSERT_EQ(rRun.SceneName(), "GDPR");
  rRun.Seconds(0.5f);
  ASSERT_NE(rRun.Find("Yes"), nullptr);
  ASSERT_FALSE(rRun.Input().PadConnected());
  PlugIn();
  ASSERT_TRUE(rRun.Input().PadConnected());
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // the first press only shows the focus, on "Ja"
  EXPECT_EQ(Highlighted(), std::vector<std::string>{"Yes"});
  Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(rRun.UntilScene("Game", 8.0f));
  EXPECT_EQ(rRun.Settings().GetString("GDPR"), "Yes");
  Game::CGrid* rGrid = rRun.Scenes().FindFirstActive<Game::CGrid>();
  Game::CLauncherKeys* rKeys = rRun.Scenes().FindFirstActive<Game::CLauncherKeys>();
  ASSERT_NE(rGrid, nullptr);
  ASSERT_NE(rKeys, nullptr);
  EXPECT_EQ(Game::CLevels::CurrentLevel(), 0);

  for (const SShot& sShot : kWinningLine) {
    ASSERT_TRUE(UntilReady(*rGrid, 60.0f)) << "never ready for the shot at " << sShot.fAngle;
    if (sShot.bSwap) Press(SDL_CONTROLLER_BUTTON_X);
    Stick(sShot.fAngle);
    // The stick's steps are far finer than a key's.
    EXPECT_NEAR(rKeys->Angle(), sShot.fAngle, 0.05f);
    EXPECT_NEAR(rKeys->Tension(), 0.8f, 1e-3f);
    Press(SDL_CONTROLLER_BUTTON_A);
    Stick(std::nullopt);
  }
  ExpectWon(*rGrid);
}

}  // namespace
}  // namespace shell_test
