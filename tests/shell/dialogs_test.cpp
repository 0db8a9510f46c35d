// The pause, volume, help and exit dialogs, and the volume slider's steps.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/audio/music_manager.h"
#include "app/audio/sound_manager.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/render/sprite.h"
#include "engine/render/ui.h"
#include "engine/services/adverts.h"
#include "game/play/dialogs.h"
#include "game/play/grid_play.h"
#include "game/play/help.h"
#include "game/play/messages.h"
#include "game/play/ui_build.h"
#include "levels/levels.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// --- The slider on its own -------------------------------------------------------------------

class SliderTest : public ::testing::Test {
 protected:
  // Builds a slider in the engine's active scene with nBlips blips as its children, in order, each
  // with an image of its own. The value is set last because setting it lights the blips, which
  // must be in the list by then. A further call makes another slider and turns m_rSlider to it, so
  // Lit() speaks for the newest one.
  Game::CSlider& Make(int nBlips, float fValue) {
    engine::SceneObject* rObject = m_sEngine.scenes.Active().CreateObject("Slider");
    m_rSlider = rObject->AddComponent<Game::CSlider>();
    for (int n = 0; n < nBlips; ++n) {
      engine::SceneObject* rBlipObject = m_sEngine.scenes.Active().CreateObject("Blip", rObject);
      auto* rBlip = rBlipObject->AddComponent<Game::CBlip>();
      rBlip->imageComponent = rBlipObject->AddComponent<engine::UiImage>();
      m_rSlider->Blips.push_back(rBlip);
    }
    m_rSlider->SetValue(fValue);
    return *m_rSlider;
  }
  int Lit() const {
    int n = 0;
    for (const Game::CBlip* rBlip : m_rSlider->Blips) n += rBlip->State() == Game::CBlip::ON ? 1 : 0;
    return n;
  }

  // The slider pointer leads into this engine's scene. The fixture is built anew for each test, so
  // neither carries over.
  engine::Engine m_sEngine;
  Game::CSlider* m_rSlider = nullptr;
};

// With ten blips a step is 0.1: 0.5 lights five, five presses light the rest, and a sixth changes
// neither value nor blips.
TEST_F(SliderTest, PlusLightsOneBlipAStepAndStopsAtOne) {
  Game::CSlider& rSlider = Make(10, 0.5f);
  EXPECT_EQ(Lit(), 5);
  for (int n = 1; n <= 5; ++n) {
    rSlider.OnButtonPlusClick();
    EXPECT_EQ(Lit(), 5 + n);
  }
  EXPECT_FLOAT_EQ(rSlider.Value(), 1.0f);
  rSlider.OnButtonPlusClick();
  EXPECT_EQ(rSlider.Value(), 1.0f);
  EXPECT_EQ(Lit(), 10);
}

// Steps are exact: float steps of 0.1 from 0.5 drifted, five up and five down leaving
// 0.49999991 with a blip short, and five down a remainder above zero.
TEST_F(SliderTest, StepsAreExactSoThatDownUndoesUp) {
  Game::CSlider& rSlider = Make(10, 0.5f);
  for (int n = 0; n < 5; ++n) rSlider.OnButtonPlusClick();
  for (int n = 1; n <= 5; ++n) {
    rSlider.OnButtonMinusClick();
    EXPECT_EQ(Lit(), 10 - n);
  }
  // Compared exactly on purpose: EXPECT_FLOAT_EQ allows four units in the last place, and
  // 0.49999991 is about three away from 0.5, so it would let the drift through.
  EXPECT_EQ(rSlider.Value(), 0.5f);
  for (int n = 0; n < 5; ++n) rSlider.OnButtonMinusClick();
  EXPECT_EQ(rSlider.Value(), 0.0f);
  EXPECT_EQ(Lit(), 0);
  rSlider.OnButtonMinusClick();
  EXPECT_EQ(rSlider.Value(), 0.0f);
  for (int n = 1; n <= 10; ++n) {
    rSlider.OnButtonPlusClick();
    // Each value must be the float nearest to its tenth, which adding 0.1f over and over does not
    // give: ten such additions end slightly above 1.
    EXPECT_EQ(rSlider.Value(), static_cast<float>(n) / 10.0f);
  }
}

// A value between steps, as a drifted volume stored by an older build, shows and steps from
// the nearest step.
TEST_F(SliderTest, AValueBetweenStepsTakesTheNearest) {
  struct SCase {
    float fSet;
    float fShown;
    int nLit;
  };
  // Ten times the value is rounded to a whole step: 0.54 gives 5.4 and so 5, 0.96 gives 9.6 and so
  // 10. Values outside 0 to 1 are held at the nearer end.
  for (const SCase& c : {SCase{0.49999991f, 0.5f, 5}, SCase{0.5400001f, 0.5f, 5}, SCase{0.96f, 1.0f, 10},
                         SCase{-0.2f, 0.0f, 0}, SCase{1.7f, 1.0f, 10}}) {
    SCOPED_TRACE(testing::Message() << "set " << c.fSet);
    Game::CSlider& rSlider = Make(10, c.fSet);
    EXPECT_EQ(rSlider.Value(), c.fShown);
    EXPECT_EQ(Lit(), c.nLit);
  }
  // The step starts from the value shown, not the one passed in: 0.49999991 becomes 0.5 and then
  // 0.6, where adding to the raw value would give 0.59999991.
  Game::CSlider& rSlider = Make(10, 0.49999991f);
  rSlider.OnButtonPlusClick();
  EXPECT_EQ(rSlider.Value(), 0.6f);
}

TEST_F(SliderTest, TheEndsShowNoneAndAllForAnyCount) {
  // 3 and 7 do not divide the ten steps evenly, so rounding could leave a blip wrong at an end.
  for (int nBlips : {1, 3, 7, 10}) {
    Make(nBlips, 0.0f);
    EXPECT_EQ(Lit(), 0) << nBlips;
    m_rSlider->SetValue(1.0f);
    EXPECT_EQ(Lit(), nBlips) << nBlips;
  }
}

TEST_F(SliderTest, BlipStatesShowTheirPictures) {
  Game::CSlider& rSlider = Make(2, 0.5f);
  Game::CBlip& rBlip = *rSlider.Blips[0];
  rBlip.spriteOn = engine::Sprite::WhiteSquare();
  rBlip.SetState(Game::CBlip::ON);
  EXPECT_EQ(rBlip.imageComponent->GetSprite(), rBlip.spriteOn);
  EXPECT_TRUE(rBlip.imageComponent->Enabled());
  rBlip.SetState(Game::CBlip::INVISIBLE);
  EXPECT_FALSE(rBlip.imageComponent->Enabled());
  // A number outside the named states is kept as given. The image was hidden by the step before,
  // and the unknown state must not bring it back.
  rBlip.SetState(static_cast<Game::CBlip::STATE>(7));
  EXPECT_EQ(rBlip.State(), 7);
  EXPECT_FALSE(rBlip.imageComponent->Enabled());
  rBlip.SetState(Game::CBlip::OFF);
  EXPECT_EQ(rBlip.imageComponent->GetSprite(), rBlip.spriteOff);
  EXPECT_TRUE(rBlip.imageComponent->Enabled());
}

TEST_F(SliderTest, LayoutSpreadsTheBlipsBetweenTheButtons) {
  engine::Engine sEngine;
  engine::SceneObject* rCanvas = sEngine.scenes.Active().CreateObject("Canvas");
  Game::CMessageVolume* rVolume = Game::CMessageVolume::Build(sEngine.scenes.Active(), rCanvas);
  const Game::CSlider& rSlider = *rVolume->sliderSound;
  ASSERT_EQ(rSlider.Blips.size(), static_cast<std::size_t>(Game::VOLUME_BLIPS));
  const float w = rSlider.Blips[0]->Object().GetComponent<engine::UiElement>()->Width();
  const float b = rSlider.ButtonMinus->Object().GetComponent<engine::UiElement>()->Width();
  EXPECT_FLOAT_EQ(rSlider.Blips[0]->GetTransform().LocalPosition().x, -w * 4.5f);
  EXPECT_FLOAT_EQ(rSlider.Blips[9]->GetTransform().LocalPosition().x, w * 4.5f);
  EXPECT_FLOAT_EQ(rSlider.ButtonMinus->GetTransform().LocalPosition().x, -(b + 10.0f * w) * 0.5f);
  EXPECT_FLOAT_EQ(rSlider.ButtonPlus->GetTransform().LocalPosition().x, (b + 10.0f * w) * 0.5f);
  EXPECT_FLOAT_EQ(rSlider.Object().GetComponent<engine::UiElement>()->Width(), 2.0f * b + 10.0f * w);
}

TEST(HelpPictures, AHintAboutAKindShowsItBesideTheButton) {
  engine::Engine sEngine;
  engine::Scene& rScene = sEngine.scenes.Active();
  engine::SceneObject* rCanvas = rScene.CreateObject("Canvas");
  const struct {
    const char* szKey;
    const char* szBubble;
    const char* szMark;
  } kCases[] = {{"swap", "bubble_turquoise", "mask_swap"}, {"drip", "bubble_red", "mask_drip"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.szKey);
    const Game::CHelpTexts::SEntry* rEntry = Game::CHelpTexts::Find(c.szKey);
    ASSERT_NE(rEntry, nullptr);
    Game::CMessageHelp* rHelp =
        Game::CMessageHelp::Build(rScene, rCanvas, "Title", "Text", rEntry->szPicture, rEntry->szMark);
    int nPictures = 0;
    for (engine::Transform* rChild : rHelp->GetTransform().Children()) {
      if (rChild->Object().Name() != "Picture") continue;
      ++nPictures;
      EXPECT_EQ(rChild->Object().GetComponent<engine::UiImage>()->GetSprite(),
                engine::Sprite::Load(std::string("Sprites/sprites/") + c.szBubble));
      const std::vector<engine::Transform*> rMarks = rChild->Children();
      ASSERT_EQ(rMarks.size(), 1u);
      EXPECT_EQ(rMarks[0]->Object().GetComponent<engine::UiImage>()->GetSprite(),
                engine::Sprite::Load(std::string("Sprites/sprites/") + c.szMark));
    }
    EXPECT_EQ(nPictures, 2);
  }
  // A hint about no kind shows none.
  const Game::CMessageHelp* rPlain = Game::CMessageHelp::Build(rScene, rCanvas, "Title", "Text", nullptr);
  for (engine::Transform* rChild : rPlain->GetTransform().Children()) EXPECT_NE(rChild->Object().Name(), "Picture");
}

// --- The dialogs in the running game ---------------------------------------------------------

class DialogTest : public ShellTest {
 protected:
  // A run past the title into the play scene, the first interstitial closed.
  CRun& Play() { return StartInGame(); }
  // A dialog is up when it is found, stands at the middle (x within 0.01 of 0) and has no tween
  // running. The last condition keeps out a dialog that is still settling or has just begun to
  // leave.
  bool DialogUp(const std::string& szName) {
    engine::SceneObject* rDialog = Run().Find(szName);
    return rDialog != nullptr && std::fabs(rDialog->GetTransform().Position().x) < 0.01f &&
           !Run().Engine().tweens.IsTweening(*rDialog);
  }
  // The count runs on through the whole run, so tests compare it with an earlier reading.
  int Pops() { return Run().Platform().GetAudio().PlayCount("Pop"); }
  // The first source stands for the pool here; the test of the stored volumes looks at each
  // source.
  float SoundVolume() { return CSoundManager::Instance()->SoundSources.front()->Volume(); }
  float MusicVolume() { return CMusicManager::Instance()->audioSource->Volume(); }
};

TEST_F(DialogTest, PauseFreezesPlayAfterItsSlideAndQuitLeavesForTheMapAtFullSpeed) {
  CRun& rRun = Play();
  ASSERT_TRUE(rRun.Tap("Pause"));
  rRun.Seconds(0.3f);
  // The clock still runs 0.3 s in and has stopped by 0.6 s: the pause waits for the slide, which a
  // stopped clock could leave half way.
  EXPECT_EQ(rRun.Engine().time.Scale(), 1.0f);
  rRun.Seconds(0.3f);
  EXPECT_TRUE(DialogUp("MessagePaused"));
  EXPECT_EQ(rRun.Engine().time.Scale(), 0.0f);
  ASSERT_TRUE(rRun.Tap("Quit"));
  ASSERT_TRUE(rRun.UntilScene("Map", 0.5f));
  // The time scale belongs to the engine and not to the scene, so a 0 left by the pause would go
  // along to the map.
  EXPECT_EQ(rRun.Engine().time.Scale(), 1.0f);
  EXPECT_EQ(rRun.Find("MessagePlay"), nullptr);  // a level left this way opens nothing
}

// Quit pressed in any frame from 0.3 to 0.7 s after Pause, the frame in which the pause
// takes hold included, leaves for a map that runs: a level's dialog slides in.
TEST_F(DialogTest, QuitAtAnyMomentOfThePauseLeavesTheMapRunning) {
  CRun& rRun = Play();
  // At 60 frames a second 18 frames are 0.3 s and 42 are 0.7 s, which makes 25 rounds in one run.
  for (int nFrames = 18; nFrames <= 42; ++nFrames) {
    SCOPED_TRACE(testing::Message() << "Quit " << nFrames << " frames after Pause");
    // The click is scripted without running a frame, so the next line counts from the click
    // itself. Tap would run frames of its own and shift the moment being tried.
    ASSERT_TRUE(rRun.Input().ScriptClick("Pause"));
    rRun.Frames(nFrames);
    ASSERT_TRUE(rRun.Tap("Quit"));
    ASSERT_TRUE(rRun.UntilScene("Map", 0.5f));
    EXPECT_EQ(rRun.Engine().time.Scale(), 1.0f);
    ASSERT_TRUE(rRun.Tap("Level 0"));
    // The scale read above could still be 1 with a pause about to take hold. A dialog that has
    // arrived after 0.6 s proves that the map's clock kept running.
    rRun.Seconds(0.6f);
    engine::SceneObject* rPlay = rRun.Find("MessagePlay");
    ASSERT_NE(rPlay, nullptr);
    ASSERT_NEAR(rPlay->GetTransform().Position().x, 0.0f, 0.01f);

    // Back to play, so that the next round starts from a level again.
    rRun.Scenes().Load("Game");
    ASSERT_TRUE(rRun.UntilScene("Game", 0.5f));
    rRun.Frames(2);
    rRun.Frames(1);
  }
}

TEST_F(DialogTest, ResumeLetsPlayRunAgainEvenAfterThePauseWasShownTwice) {
  CRun& rRun = Play();
  // In play with nothing open, the back key opens the pause.
  rRun.Input().ScriptKeyTap(engine::Key::Back);
  rRun.Seconds(0.6f);
  ASSERT_EQ(rRun.Engine().time.Scale(), 0.0f);
  // The second showing asks for the pause again, yet one Resume has to undo both. It must also
  // leave the dialog in the middle and not start it from the side once more.
  rRun.Scenes().FindFirstActive<Game::CGrid>()->MessagePaused->Show();  // shown again while open
  rRun.Seconds(0.6f);
  EXPECT_NEAR(rRun.Find("MessagePaused")->GetTransform().Position().x, 0.0f, 1e-4f);
  ASSERT_TRUE(rRun.Tap("Resume"));
  // Play runs from the press on, before the dialog has slid away; the check a second later catches
  // a pause that takes hold late.
  EXPECT_EQ(rRun.Engine().time.Scale(), 1.0f);
  rRun.Seconds(1.0f);
  EXPECT_EQ(rRun.Find("MessagePaused"), nullptr);
  EXPECT_EQ(rRun.Engine().time.Scale(), 1.0f);
}

// Pause tapped again while the dialog is still sliding out after Resume pauses once more.
TEST_F(DialogTest, PauseRightAfterResumePausesAgain) {
  CRun& rRun = Play();
  for (int nFrames = 1; nFrames <= 30; nFrames += 4) {
    SCOPED_TRACE(testing::Message() << "Pause " << nFrames << " frames after Resume");
    ASSERT_TRUE(rRun.Tap("Pause"));
    rRun.Seconds(0.6f);
    ASSERT_EQ(rRun.Engine().time.Scale(), 0.0f);
    ASSERT_TRUE(rRun.Input().ScriptClick("Resume"));
    rRun.Frames(nFrames);
    ASSERT_TRUE(rRun.Tap("Pause"));
    rRun.Seconds(1.0f);
    EXPECT_TRUE(DialogUp("MessagePaused"));
    EXPECT_EQ(rRun.Engine().time.Scale(), 0.0f);
    ASSERT_TRUE(rRun.Tap("Resume"));
    rRun.Seconds(1.0f);
    ASSERT_EQ(rRun.Find("MessagePaused"), nullptr);
  }
}

// A hidden browser tab (or a minimised window) leaves play frozen behind the pause dialog;
// hidden again while a dialog is open, nothing more opens over it.
TEST_F(DialogTest, LeavingTheScreenPausesPlayOnceAndResumeRunsItAgain) {
  CRun& rRun = Play();
  rRun.Input().Push({engine::InputEvent::Type::Hidden});
  rRun.Seconds(0.9f);
  ASSERT_TRUE(DialogUp("MessagePaused"));
  EXPECT_EQ(rRun.Engine().time.Scale(), 0.0f);
  // Frames go on while the scale is 0, so this second event is handled behind the open dialog.
  rRun.Input().Push({engine::InputEvent::Type::Hidden});
  rRun.Frames(2);
  EXPECT_TRUE(DialogUp("MessagePaused"));
  // Two hidings need one Resume, because the second found the dialog open and added nothing.
  ASSERT_TRUE(rRun.Tap("Resume"));
  rRun.Seconds(1.0f);
  EXPECT_EQ(rRun.Find("MessagePaused"), nullptr);
  EXPECT_EQ(rRun.Engine().time.Scale(), 1.0f);
}

// --- The back key on an open dialog ----------------------------------------------------------

// Each kind of dialog, opened where it lives; the back key must work its close or cancel
// button (a result dialog's: the one that goes to the map) and open nothing over it.
struct SBackCase {
  const char* szName;
  bool bOnMap;  // opened on the map, else in play
  // A plain function pointer, so the openers must be lambdas that capture nothing. The grid can be
  // null on the map, and the map's cases leave it alone.
  void (*fnOpen)(CRun& rRun, Game::CGrid* rGrid);
  const char* szSceneAfter;
  // The level held as current after the key: winning level 0 moves it to 1, while the other cases
  // leave it at 0.
  int nLevelAfter;
};

// googletest finds this by its argument type and prints the name for a failing case; otherwise it
// would print the struct's bytes.
void PrintTo(const SBackCase& sCase, std::ostream* rOut) { *rOut << sCase.szName; }

// Index 0 is the first level, whose number on screen is 1. The grid must not be null, and at()
// throws if there is no such entry.
Game::CMessageHelp& LevelOneHelp(Game::CGrid* rGrid) { return *rGrid->MessageHelp.at(0); }

const SBackCase kBackCases[] = {
    {"Pause", false, [](CRun& rRun, Game::CGrid*) { rRun.Input().ScriptKeyTap(engine::Key::Back); }, "Game", 0},
    {"Volume", false, [](CRun& rRun, Game::CGrid*) { ASSERT_TRUE(rRun.Tap("Volume")); }, "Game", 0},
    {"Help", false,
     [](CRun&, Game::CGrid* rGrid) {
       // Made inactive first, so that Show() starts afresh even if the level has already shown its
       // hint.
       LevelOneHelp(rGrid).Object().SetActive(false);
       LevelOneHelp(rGrid).Show();
     },
     "Game", 0},
    {"Won", false, [](CRun&, Game::CGrid* rGrid) { rGrid->MessageWon->Show(0, 100, 1); }, "Map", 1},
    {"Lost", false, [](CRun&, Game::CGrid* rGrid) { rGrid->MessageLost->Show(0); }, "Map", 0},
    {"Exit", true, [](CRun& rRun, Game::CGrid*) { rRun.Input().ScriptKeyTap(engine::Key::Back); }, "Map", 0},
    {"LevelDialog", true, [](CRun& rRun, Game::CGrid*) { ASSERT_TRUE(rRun.Tap("Level 0")); }, "Map", 0},
};

class BackKeyTest : public DialogTest, public ::testing::WithParamInterface<SBackCase> {};

TEST_P(BackKeyTest, ClosesTheOpenDialogAndOpensNothingElse) {
  const SBackCase& sCase = GetParam();
  const char* rDialogs[] = {"MessagePaused", "MessageVolume", "MessageHelp", "MessageWon",
                            "MessageLost",   "MessageExit",   "MessagePlay"};
  CRun& rRun = sCase.bOnMap ? Start("en", "Map") : Play();
  rRun.Frames(2);
  Game::CGrid* rGrid = rRun.Scenes().FindFirstActive<Game::CGrid>();
  // The level's own hint would be a second open dialog.
  if (rGrid != nullptr) LevelOneHelp(rGrid).Object().SetActive(false);
  // An ASSERT inside an opener leaves just that lambda and not this test. The count of open
  // dialogs below is what ends the test if the opening failed.
  sCase.fnOpen(rRun, rGrid);
  rRun.Seconds(0.6f);
  int nOpen = 0;
  for (const char* szDialog : rDialogs) nOpen += DialogUp(szDialog) ? 1 : 0;
  // Exactly one: with two open, the key could close the other one and the case would prove
  // nothing.
  ASSERT_EQ(nOpen, 1);

  rRun.Input().ScriptKeyTap(engine::Key::Back);
  rRun.Seconds(1.0f);
  EXPECT_EQ(rRun.SceneName(), sCase.szSceneAfter);
  // Asks for the dialog to be gone, which is stricter than DialogUp: one waiting off the screen
  // but still active fails too.
  for (const char* szDialog : rDialogs) EXPECT_EQ(rRun.Find(szDialog), nullptr) << szDialog << " is still active";
  EXPECT_EQ(rRun.Engine().time.Scale(), 1.0f);
  EXPECT_FALSE(rRun.Engine().QuitRequested());
  EXPECT_EQ(Game::CLevels::CurrentLevel(), sCase.nLevelAfter);
}

// The case's name becomes the end of the test's name, as in ".../Won", so it has to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Dialogs, BackKeyTest, ::testing::ValuesIn(kBackCases),
                         [](const auto& sInfo) { return std::string(sInfo.param.szName); });

// Help over play, then the pause over it: the key closes the pause first, then the help.
TEST_F(DialogTest, TheBackKeyClosesTheNewestOpenDialogFirst) {
  CRun& rRun = Play();
  Game::CGrid& rGrid = *rRun.Scenes().FindFirstActive<Game::CGrid>();
  LevelOneHelp(&rGrid).Object().SetActive(false);
  LevelOneHelp(&rGrid).Show();
  rRun.Seconds(0.3f);
  ASSERT_TRUE(rRun.Tap("Pause"));
  rRun.Seconds(0.6f);
  ASSERT_EQ(rRun.Engine().time.Scale(), 0.0f);
  rRun.Input().ScriptKeyTap(engine::Key::Back);
  rRun.Seconds(1.0f);
  EXPECT_EQ(rRun.Find("MessagePaused"), nullptr);
  // About 0.3 + 0.6 + 1.0 = 1.9 s have passed since the help was shown. That is less than the 2.4
  // s it is known to stay, so a much longer wait could lose it without any key.
  EXPECT_TRUE(DialogUp("MessageHelp"));
  rRun.Input().ScriptKeyTap(engine::Key::Back);
  rRun.Seconds(1.0f);
  EXPECT_EQ(rRun.Find("MessageHelp"), nullptr);
  // The key was spent on the help and must not open the pause as it does in bare play.
  EXPECT_EQ(rRun.Find("MessagePaused"), nullptr);
}

TEST_F(DialogTest, VolumeCrossPutsTheSlidersBackButKeepsTheTriedVolume) {
  CRun& rRun = Play();
  ASSERT_TRUE(rRun.Tap("Volume"));
  rRun.Seconds(0.6f);
  ASSERT_TRUE(DialogUp("MessageVolume"));
  Game::CGrid& rGrid = *rRun.Scenes().FindFirstActive<Game::CGrid>();
  // Nothing is stored yet, so the dialog opens on the default of 0.5.
  EXPECT_FLOAT_EQ(rGrid.MessageVolume->sliderSound->Value(), 0.5f);
  const int nPops = Pops();
  ASSERT_TRUE(rRun.Tap("SoundMinus"));
  ASSERT_TRUE(rRun.Tap("SoundMinus"));
  EXPECT_EQ(Pops(), nPops + 2);  // each step is heard
  // Each press is applied to the sources at once, before any button confirms it: two steps take
  // 0.5 to 0.3.
  EXPECT_NEAR(SoundVolume(), 0.3f, 1e-6f);
  ASSERT_TRUE(rRun.Tap("Cross"));
  EXPECT_FLOAT_EQ(rGrid.MessageVolume->sliderSound->Value(), 0.5f);
  EXPECT_NEAR(SoundVolume(), 0.3f, 1e-6f);
  // The cross writes nothing, so the tried 0.3 lasts for this run and the next start would not
  // know of it.
  EXPECT_FALSE(rRun.Settings().HasKey("Sound Volume"));
  rRun.Seconds(1.0f);
  EXPECT_EQ(rRun.Find("MessageVolume"), nullptr);
  EXPECT_EQ(rRun.Engine().time.Scale(), 1.0f);  // the volume dialog never pauses
}

TEST_F(DialogTest, VolumeTickStoresBothAndTheNextStartAppliesThem) {
  CRun& rRun = Play();
  ASSERT_TRUE(rRun.Tap("Volume"));
  rRun.Seconds(0.6f);
  ASSERT_TRUE(rRun.Tap("SoundPlus"));
  ASSERT_TRUE(rRun.Tap("MusicMinus"));
  ASSERT_TRUE(rRun.Tap("MusicMinus"));
  // From the default of 0.5, two steps down give 0.3 for the music and one step up gives 0.6 for
  // the sound. Different results show a mix-up of the two sliders.
  EXPECT_NEAR(MusicVolume(), 0.3f, 1e-6f);
  EXPECT_NEAR(SoundVolume(), 0.6f, 1e-6f);
  ASSERT_TRUE(rRun.Tap("Tick"));
  EXPECT_NEAR(rRun.Settings().GetFloat("Sound Volume"), 0.6f, 1e-6f);
  EXPECT_NEAR(rRun.Settings().GetFloat("Music Volume"), 0.3f, 1e-6f);

  CRun& rNext = Start("en");
  ASSERT_TRUE(rNext.UntilScene("Title", 1.0f));
  for (const engine::AudioSource* rSource : CSoundManager::Instance()->SoundSources) {
    EXPECT_NEAR(rSource->Volume(), 0.6f, 1e-6f);
  }
  EXPECT_NEAR(MusicVolume(), 0.3f, 1e-6f);
  // The dialog opens on the stored values.
  ASSERT_TRUE(rNext.UntilScene("Game", 3.0f));
  rNext.Frames(2);
  Game::CGrid& rGrid = *rNext.Scenes().FindFirstActive<Game::CGrid>();
  ASSERT_NE(rGrid.MessageVolume, nullptr);
  rGrid.MessageVolume->Show();
  // No frame runs after Show(), so the sliders have to be set within that call.
  EXPECT_NEAR(rGrid.MessageVolume->sliderMusic->Value(), 0.3f, 1e-6f);
  EXPECT_NEAR(rGrid.MessageVolume->sliderSound->Value(), 0.6f, 1e-6f);
}

// Five presses of plus and five of minus give back the volume the dialog opened on; the
// store keeps tenths, written as such.
TEST_F(DialogTest, VolumeStepsUndoEachOtherAndAreStoredInTenths) {
  CRun& rRun = Play();
  ASSERT_TRUE(rRun.Tap("Volume"));
  rRun.Seconds(0.6f);
  Game::CGrid& rGrid = *rRun.Scenes().FindFirstActive<Game::CGrid>();
  const Game::CSlider& rSound = *rGrid.MessageVolume->sliderSound;
  // Five steps up from 0.5 end exactly at 1, so none is swallowed at the top and five down lead
  // back to 0.5.
  for (const char* szButton : {"SoundPlus", "SoundMinus"}) {
    for (int n = 0; n < 5; ++n) ASSERT_TRUE(rRun.Tap(szButton));
  }
  int nLit = 0;
  for (const Game::CBlip* rBlip : rSound.Blips) nLit += rBlip->State() == Game::CBlip::ON ? 1 : 0;
  EXPECT_EQ(nLit, 5);
  EXPECT_EQ(SoundVolume(), 0.5f);
  for (int n = 0; n < 2; ++n) ASSERT_TRUE(rRun.Tap("MusicMinus"));
  ASSERT_TRUE(rRun.Tap("Tick"));
  EXPECT_EQ(rRun.Settings().GetFloat("Sound Volume"), 0.5f);
  EXPECT_EQ(rRun.Settings().GetFloat("Music Volume"), 0.3f);
  // The file is read as text numbers because GetFloat would hide the difference: the float nearest
  // to 0.3, written out as a double, is 0.30000001192..., and reading that back gives the same
  // float as 0.3 does. Tick must have written the file by now.
  std::ifstream sFile(SettingsFile());
  const nlohmann::json sStored = nlohmann::json::parse(sFile);
  EXPECT_EQ(sStored.at("Sound Volume").dump(), "0.5");
  EXPECT_EQ(sStored.at("Music Volume").dump(), "0.3");
}

// The help waits for the player: a press on its panel leaves it up, only its button (or the
// back key) closes it.
TEST_F(DialogTest, HelpStaysUntilItsButtonIsTapped) {
  CRun& rRun = Play();
  Game::CGrid& rGrid = *rRun.Scenes().FindFirstActive<Game::CGrid>();
  ASSERT_NE(rGrid.MessageHelp.at(0), nullptr);  // level 1 has a hint
  Game::CMessageHelp& rHelp = *rGrid.MessageHelp[0];
  // Shown again here from a known moment; the level's own showing is not waited for.
  rHelp.Object().SetActive(false);
  rHelp.Show();
  rRun.Seconds(0.3f);
  EXPECT_NEAR(rHelp.GetTransform().Position().x, 0.0f, 1e-4f);
  const engine::Vec2 sPanel = rHelp.Object().GetComponent<engine::UiElement>()->ScreenCentre();
  rRun.Input().ScriptPress(sPanel);
  rRun.Input().ScriptRelease(sPanel);
  rRun.Seconds(10.0f);
  EXPECT_FALSE(rHelp.Object().IsDestroyed());
  EXPECT_NEAR(rHelp.GetTransform().Position().x, 0.0f, 1e-4f);
  EXPECT_TRUE(DialogUp("MessageHelp"));
  ASSERT_TRUE(rRun.Tap("Hide"));
  rRun.Seconds(1.0f);
  EXPECT_EQ(rRun.Find("MessageHelp"), nullptr);
}

// Paused on a level with a hint, the help button lets play run again and brings the hint
// back; shown again while it slides out, it stays.
TEST_F(DialogTest, ThePauseHelpButtonShowsTheLevelsHintAgain) {
  CRun& rRun = Play();
  Game::CGrid& rGrid = *rRun.Scenes().FindFirstActive<Game::CGrid>();
  Game::CMessageHelp& rHelp = LevelOneHelp(&rGrid);
  rHelp.Object().SetActive(false);
  ASSERT_TRUE(rRun.Tap("Pause"));
  rRun.Seconds(0.6f);
  ASSERT_EQ(rRun.Engine().time.Scale(), 0.0f);
  ASSERT_TRUE(rRun.Tap("Help"));
  rRun.Seconds(1.0f);
  EXPECT_EQ(rRun.Engine().time.Scale(), 1.0f);
  EXPECT_EQ(rRun.Find("MessagePaused"), nullptr);
  EXPECT_TRUE(DialogUp("MessageHelp"));
  rHelp.Hide();
  rRun.Seconds(0.2f);
  rHelp.Show();
  rRun.Seconds(1.0f);
  EXPECT_TRUE(DialogUp("MessageHelp"));
  EXPECT_NEAR(rHelp.GetTransform().Position().x, 0.0f, 1e-4f);
}

// A panel of its own, not the help dialog, which waits for its button.
TEST_F(DialogTest, LettingGoOfAScrollHelpPanelRemovesItTwoSecondsLater) {
  CRun& rRun = Play();
  Game::CGrid& rGrid = *rRun.Scenes().FindFirstActive<Game::CGrid>();
  engine::SceneObject* rCanvas = &LevelOneHelp(&rGrid).GetTransform().Parent()->Object();
  engine::SceneObject* rObject =
      Game::MakeDialog(rRun.Scenes().Active(), rCanvas, "ScrollPanel", "dialog_panel_small", 0.0f, false);
  rObject->AddComponent<Game::CScrollHelp>();
  rObject->SetActive(true);
  rRun.Frames(1);
  const engine::Vec2 sAt = rObject->GetComponent<engine::UiElement>()->ScreenCentre();
  rRun.Input().ScriptPress(sAt);
  rRun.Input().ScriptRelease(sAt);
  rRun.Seconds(1.9f);
  EXPECT_FALSE(rObject->IsDestroyed());
  rRun.Seconds(0.2f);
  EXPECT_EQ(rRun.Find("ScrollPanel"), nullptr);
}

// The pause of a level without a hint has no help button.
TEST_F(DialogTest, APauseWithoutAHintHasNoHelpButton) {
  Store([](engine::Settings& rStore) {
    rStore.SetInt("CurrentLevel", 1);
    rStore.SetInt("HighestLevel", 1);
  });
  CRun& rRun = Play();
  ASSERT_EQ(Game::CLevels::CurrentLevel(), 1);
  ASSERT_EQ(rRun.Scenes().FindFirstActive<Game::CGrid>()->MessageHelp.at(1), nullptr);
  ASSERT_TRUE(rRun.Tap("Pause"));
  rRun.Seconds(0.6f);
  EXPECT_EQ(rRun.Find("Help"), nullptr);
}

TEST_F(DialogTest, TheFirstLevelShowsItsHintAfterTheCountIn) {
  CRun& rRun = Play();
  rRun.Seconds(6.0f);  // loading, the goal and the count-in
  // Looks frame by frame for up to 120 frames, two seconds, and stops as soon as the hint is up.
  // The hint leaves by itself, so one fixed long wait could miss it.
  for (int n = 0; n < 120 && !DialogUp("MessageHelp"); ++n) rRun.Frame();
  EXPECT_TRUE(DialogUp("MessageHelp"));
}

}  // namespace
}  // namespace shell_test
