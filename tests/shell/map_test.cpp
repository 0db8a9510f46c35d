// The section map: what it shows from the progress store, its buttons, the back key and the
// play dialog it opens after a result.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/render/ui.h"
#include "engine/tween/tweens.h"
#include "game/play/dialogs.h"
#include "game/play/message_play.h"
#include "game/play/messages.h"
#include "levels/levels.h"
#include "map/level.h"
#include "map/section.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// The tests share one pattern: put progress into the store, open the map over it, then look at
// buttons and dialogs through the helpers below. Nothing found is cached in the fixture, because a
// section change or a second OpenMap replaces the scene that owned it.
class MapTest : public ShellTest {
 protected:
  // Writes the store before the start, so the map reads these values as it is built. A negative
  // nHighest leaves the HighestLevel key unwritten, which is the fresh-install case, while 0 is
  // stored like any other index. Values a test stored earlier stay: the result button test sets
  // CurrentLevel first and relies on finding it afterwards.
  CRun& OpenMap(int nSection = 0, int nHighest = -1) {
    Store([&](engine::Settings& rStore) {
      rStore.SetInt("CurrentSection", nSection);
      if (nHighest >= 0) rStore.SetInt("HighestLevel", nHighest);
    });
    CRun& rRun = Start("en", "Map");
    rRun.Frames(2);
    return rRun;
  }
  // Looks the section up again at every call and dereferences it unchecked, so an active map is a
  // precondition. Do not hold the reference over a tap on Left or Right, which loads the map anew.
  Map::CSection& Section() { return *Run().Scenes().FindFirstActive<Map::CSection>(); }
  // n is the place on the page, 0 to 9, not the level index: in section 1, Button(2) is level
  // index 12. A place outside the list throws from at() instead of reading past its end.
  Map::CLevel& Button(int n) { return *Section().LevelObjects.at(static_cast<std::size_t>(n)); }
  // True for any tween on the button's object, so it stands for the pulse only while no tap has
  // set the button moving in another way.
  bool Pulsing(int n) { return Run().Engine().tweens.IsTweening(Button(n).Object()); }
  bool PadlockShown(int n) { return Button(n).PadlockImage->Visible(); }
  bool NumberShown(int n) { return Button(n).TextObject->Object().ActiveSelf(); }
  // The dialog is up once it has slid in.
  bool DialogUp(const std::string& szName) {
    // Two different states count as not up: no object found by that name, and one still away from
    // x = 0. Only the horizontal position is compared, so callers first let 0.6 seconds pass for
    // the slide.
    engine::SceneObject* rDialog = Run().Find(szName);
    return rDialog != nullptr && std::fabs(rDialog->GetTransform().Position().x) < 0.01f;
  }
};

TEST_F(MapTest, FreshInstallShowsTheFirstSectionWithOnlyLevelOneOpen) {
  OpenMap();
  EXPECT_EQ(Section().TextComponent->Text(), "Bubbles");
  EXPECT_EQ(Run().Find("Left"), nullptr);
  EXPECT_NE(Run().Find("Right"), nullptr);
  // An ASSERT, since the loop below indexes ten buttons and would throw on a shorter list.
  ASSERT_EQ(Section().LevelObjects.size(), 10u);
  for (int n = 0; n < 10; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Button(n).Locked(), n > 0);
    EXPECT_EQ(PadlockShown(n), n > 0);
    // Comparing the two flags for inequality also rules out a button that shows neither.
    EXPECT_NE(PadlockShown(n), NumberShown(n));  // never both
    // Object names count from 0 and the printed numbers from 1: the button named "Level 0" reads
    // "1". Taps in these tests go by the object name.
    EXPECT_EQ(Button(n).Object().Name(), "Level " + std::to_string(n));
    EXPECT_EQ(Button(n).TextObject->Text(), std::to_string(n + 1));
    EXPECT_EQ(Button(n).StarsObject->ImageComponent->GetSprite(), Button(n).StarsObject->StarTexture0);
    EXPECT_EQ(Pulsing(n), n == 0);
  }
}

TEST_F(MapTest, HighestLevelTwelveOpensTheFirstSectionAndThreeLevelsOfTheSecond) {
  // HighestLevel is an index and is itself open, so 12 opens indices 0 to 12, thirteen levels: ten
  // here and three in the next section.
  OpenMap(0, 12);
  for (int n = 0; n < 10; ++n) {
    EXPECT_FALSE(Button(n).Locked()) << n;
    // Only the button of the highest open level pulses, and index 12 is not on this page.
    EXPECT_FALSE(Pulsing(n)) << n;
  }
  OpenMap(1, 12);
  EXPECT_EQ(Section().TextComponent->Text(), "Stone");
  EXPECT_NE(Run().Find("Left"), nullptr);
  for (int n = 0; n < 10; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Button(n).Level(), 10 + n);
    EXPECT_EQ(Button(n).Object().Name(), "Level " + std::to_string(10 + n));
    // The button holds index 10 + n, locked when that exceeds 12, hence n > 2.
    EXPECT_EQ(Button(n).Locked(), n > 2);
    EXPECT_EQ(Pulsing(n), n == 2);  // level 13, index 12
  }
}

// Past level 50 the map goes on: winning level 50 opens the first level of "Electric".
TEST_F(MapTest, HighestLevelFiftyOpensTheFirstLevelOfTheSixthSection) {
  // Index 50 is section 5, place 0, since each section holds ten levels. It is the highest one
  // open, so the nine after it are locked.
  OpenMap(5, 50);
  EXPECT_EQ(Section().TextComponent->Text(), "Electric");
  for (int n = 0; n < 10; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Button(n).Object().Name(), "Level " + std::to_string(50 + n));
    EXPECT_EQ(Button(n).Locked(), n > 0);
    EXPECT_EQ(Pulsing(n), n == 0);
  }
  ASSERT_TRUE(Run().Tap("Level 50"));
  Run().Seconds(0.6f);
  EXPECT_TRUE(DialogUp("MessagePlay"));
  // The tap stores the index, 50, although the button reads 51.
  EXPECT_EQ(Run().Settings().GetInt("CurrentLevel"), 50);
}

TEST_F(MapTest, TheLastSectionHidesTheRightButton) {
  // The last section holds indices 90 to 99. With 89 as the highest, the whole page lies beyond
  // the player's progress.
  OpenMap(9, 89);
  EXPECT_EQ(Section().TextComponent->Text(), "Drip");
  EXPECT_EQ(Run().Find("Right"), nullptr);
  EXPECT_NE(Run().Find("Left"), nullptr);
  for (int n = 0; n < 10; ++n) EXPECT_TRUE(Button(n).Locked()) << n;
  // Level 91 stands in with one bubble; a level that cannot be played (a missing or broken
  // file, no bubble, or none with a colour to shoot at) stays locked however far the player
  // has come.
  std::string& rLayout = Game::CLevels::LevelData()[90];
  // rLayout refers to the live level table, which the next OpenMap reads, so the text must be put
  // back at the end. Only EXPECT is used until then: a failing ASSERT would return early and leave
  // the altered level for later tests in the same process.
  const std::string szKept = rLayout;
  rLayout = "0";
  OpenMap(9, 90);
  EXPECT_FALSE(Button(0).Locked());
  EXPECT_TRUE(Button(1).Locked());
  // HighestLevel stays at 90, the value that opened this button a moment ago, so it is the layout
  // alone that locks it.
  for (const char* szUnplayable : {"", "t g v"}) {
    rLayout = szUnplayable;
    OpenMap(9, 90);
    EXPECT_TRUE(Button(0).Locked()) << '"' << szUnplayable << '"';
  }
  rLayout = szKept;
}

// Every section says the game is complete once the last level is won, and none before.
TEST_F(MapTest, TheGameCompleteMarkShowsOnceTheLastLevelIsWon) {
  for (const bool bComplete : {false, true}) {
    for (const int nSection : {0, 9}) {
      SCOPED_TRACE(std::to_string(nSection) + (bComplete ? " complete" : " not complete"));
      Store([&](engine::Settings& rStore) { rStore.SetInt("GameComplete", bComplete ? 1 : 0); });
      // HighestLevel is 99 in all four rounds, which shows that the mark follows the GameComplete
      // key and not the highest level reached.
      OpenMap(nSection, 99);
      engine::SceneObject* rMark = Run().Find("GameComplete");
      ASSERT_EQ(rMark != nullptr, bComplete);
      if (rMark == nullptr) continue;
      std::set<std::string> rWords;  // the outlined text draws its words in layers
      // Walks the mark's whole tree with an explicit list of open nodes, beginning with the mark
      // itself. Layers with equal words fall together in the set, so a single entry remains; a
      // layer with other words would add a second one and fail the comparison.
      std::vector<engine::Transform*> rOpen{&rMark->GetTransform()};
      while (!rOpen.empty()) {
        engine::Transform* rAt = rOpen.back();
        rOpen.pop_back();
        if (const auto* rText = rAt->Object().GetComponent<engine::UiText>()) rWords.insert(rText->Text());
        for (engine::Transform* rChild : rAt->Children()) rOpen.push_back(rChild);
      }
      EXPECT_EQ(rWords, std::set<std::string>{"All 100 levels won!"});
    }
  }
}

// A win stores a best score, and stars only when it earned some: a win without a star must
// still look won, and a level only opened must not.
TEST_F(MapTest, AWonLevelIsMarkedClearedWithOrWithoutStars) {
  struct SCase {
    int nHiScore;
    int nStars;
    bool bCleared;
  };
  // Either key is enough to mark a level cleared: the second case has a score without stars, the
  // last one a star without a score. The first has neither.
  const SCase sCases[] = {{0, 0, false}, {420, 0, true}, {900, 2, true}, {0, 1, true}};
  Store([&](engine::Settings& rStore) {
    for (int n = 0; n < 4; ++n) {
      // Zeros are not written, so those levels have no key at all, as for a level never won.
      if (sCases[n].nHiScore > 0) rStore.SetInt("HiScore_" + std::to_string(n), sCases[n].nHiScore);
      if (sCases[n].nStars > 0) rStore.SetInt("Stars_" + std::to_string(n), sCases[n].nStars);
    }
  });
  // Opens indices 0 to 5. That leaves level 4 open without a result and level 6 locked, the two
  // unmarked cases checked after the loop.
  OpenMap(0, 5);
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Button(n).Cleared(), sCases[n].bCleared);
    EXPECT_EQ(Button(n).ClearedImage->Visible(), sCases[n].bCleared);
  }
  EXPECT_FALSE(Button(4).ClearedImage->Visible());  // open, not played
  EXPECT_FALSE(Button(6).ClearedImage->Visible());  // locked
}

TEST_F(MapTest, SectionButtonsStoreTheSectionAndReloadTheMap) {
  OpenMap(4, 99);
  ASSERT_TRUE(Run().Tap("Right"));
  EXPECT_EQ(Run().Settings().GetInt("CurrentSection"), 5);
  EXPECT_EQ(Section().TextComponent->Text(), "Electric");
  ASSERT_TRUE(Run().Tap("Left"));
  // Right went from section 4 to 5, so two steps left end at 3.
  ASSERT_TRUE(Run().Tap("Left"));
  EXPECT_EQ(Section().TextComponent->Text(), "Mystery");
  EXPECT_EQ(Run().Settings().GetInt("CurrentSection"), 3);
}

TEST_F(MapTest, BackKeyShowsThePreviousSectionOrInTheFirstTheExitDialog) {
  OpenMap(3, 99);
  Run().Input().ScriptKeyTap(engine::Key::Back);
  Run().Frames(2);
  EXPECT_EQ(Run().Settings().GetInt("CurrentSection"), 2);
  EXPECT_EQ(Section().TextComponent->Text(), "Glass");

  OpenMap(0);
  Run().Input().ScriptKeyTap(engine::Key::Back);
  Run().Seconds(0.6f);
  EXPECT_TRUE(DialogUp("MessageExit"));
  // In the first section the key must not step the stored number below 0.
  EXPECT_EQ(Run().Settings().GetInt("CurrentSection"), 0);
  ASSERT_TRUE(Run().Tap("No"));
  Run().Seconds(0.6f);
  EXPECT_EQ(Run().Find("MessageExit"), nullptr);
  EXPECT_FALSE(Run().Engine().QuitRequested());

  // Asks a second time, which also shows that answering No leaves the dialog able to open again.
  Run().Input().ScriptKeyTap(engine::Key::Back);
  Run().Seconds(0.6f);
  ASSERT_TRUE(Run().Tap("Yes"));
  EXPECT_TRUE(Run().Engine().QuitRequested());
}

// A web page cannot close itself: leaving from the exit dialog goes back to the title and on
// into play, instead of stopping the game on an empty page.
TEST_F(MapTest, WhereTheGameCannotQuitTheExitDialogGoesToTheTitle) {
  OpenMap(0);
  // Set once the map is already running, so the game has to ask for this ability later than the
  // map's start.
  Run().Platform().GetEngine().device->SetCanQuit(false);
  Run().Input().ScriptKeyTap(engine::Key::Back);
  Run().Seconds(0.6f);
  ASSERT_TRUE(DialogUp("MessageExit"));
  ASSERT_TRUE(Run().Tap("Yes"));
  EXPECT_FALSE(Run().Engine().QuitRequested());
  EXPECT_EQ(Run().SceneName(), "Title");
  EXPECT_TRUE(Run().UntilScene("Game", 3.0f));
}

TEST_F(MapTest, ALockedLevelWobblesAndChangesNothing) {
  OpenMap(0, 3);
  // The default of -1 keeps a key that was never written apart from a stored 0, so a tap that
  // wrote level 0 would be noticed.
  const int nCurrent = Run().Settings().GetInt("CurrentLevel", -1);
  ASSERT_TRUE(Run().Tap("Level 5"));
  // At 0.2 seconds the button is caught in mid-wobble; at 0.8 in all it must be back at exactly
  // zero with no tween left, or repeated taps could leave it tilted.
  Run().Seconds(0.2f);
  EXPECT_NE(Button(5).GetTransform().LocalRotation(), 0.0f);
  Run().Seconds(0.6f);
  EXPECT_FLOAT_EQ(Button(5).GetTransform().LocalRotation(), 0.0f);
  EXPECT_FALSE(Run().Engine().tweens.IsTweening(Button(5).Object()));
  EXPECT_EQ(Run().Settings().GetInt("CurrentLevel", -1), nCurrent);
  EXPECT_EQ(Run().Settings().GetInt("HighestLevel"), 3);
  EXPECT_EQ(Run().Find("MessagePlay"), nullptr);
}

TEST_F(MapTest, StarsShowTheirPictureAndAnUnknownCountLeavesIt) {
  Store([](engine::Settings& rStore) {
    rStore.SetInt("Stars_0", 3);
    rStore.SetInt("Stars_1", 1);
    rStore.SetInt("Stars_2", 5);
  });
  OpenMap(0, 9);
  const Map::CStars& rStars0 = *Button(0).StarsObject;
  EXPECT_EQ(rStars0.ImageComponent->GetSprite(), rStars0.StarTexture3);
  EXPECT_EQ(Button(1).StarsObject->ImageComponent->GetSprite(), Button(1).StarsObject->StarTexture1);
  const Map::CStars& rStars2 = *Button(2).StarsObject;
  // The count is kept as stored even though no picture belongs to it; only the sprite stays as it
  // was.
  EXPECT_EQ(rStars2.Number(), 5);
  EXPECT_EQ(rStars2.ImageComponent->GetSprite(), rStars2.StarTexture0);  // as the scene set it
}

TEST_F(MapTest, AnOpenLevelOpensItsPlayDialogAndCloseSlidesItAway) {
  Store([](engine::Settings& rStore) {
    rStore.SetInt("HiScore_2", 4321);
    rStore.SetInt("Stars_2", 2);
  });
  OpenMap(0, 5);
  ASSERT_TRUE(Run().Tap("Level 2"));
  Run().Seconds(0.6f);
  ASSERT_TRUE(DialogUp("MessagePlay"));
  EXPECT_EQ(Run().Settings().GetInt("CurrentLevel"), 2);
  const Game::CMessagePlay& rPlay = *Section().MessagePlay;
  EXPECT_EQ(rPlay.Level->Text(), "Level 3");
  EXPECT_EQ(rPlay.Hiscore->Text(), "4321");
  // Two stored stars light the first two places and leave the third off.
  EXPECT_EQ(rPlay.Stars[0]->State(), Game::CBigStar::ON);
  EXPECT_EQ(rPlay.Stars[1]->State(), Game::CBigStar::ON);
  EXPECT_EQ(rPlay.Stars[2]->State(), Game::CBigStar::OFF);
  ASSERT_TRUE(Run().Tap("Close"));
  Run().Seconds(0.6f);
  EXPECT_EQ(Run().Find("MessagePlay"), nullptr);
}

TEST_F(MapTest, ReopeningThePlayDialogDuringItsCloseStillEndsClosed) {
  OpenMap(0, 5);
  ASSERT_TRUE(Run().Tap("Level 1"));
  Run().Seconds(0.6f);
  ASSERT_TRUE(Run().Tap("Close"));
  Run().Seconds(0.2f);
  // Calls Show directly while the dialog is 0.2 seconds into its close. At 0.7 seconds after the
  // tap it must be gone: the close already under way wins over the new Show.
  Section().MessagePlay->Show(1, 0, 0);
  Run().Seconds(0.5f);
  EXPECT_EQ(Run().Find("MessagePlay"), nullptr);
}

TEST_F(MapTest, PlayFollowsTheLoadOfThePlaySceneWithTheLoadingBar) {
  OpenMap(0, 0);
  ASSERT_TRUE(Run().Tap("Level 0"));
  Run().Seconds(0.6f);
  ASSERT_TRUE(Run().Tap("Play"));
  // This belongs to the map scene, so it may be read only while that scene is current. That is why
  // the loop below leaves right after the frame that changes scenes, before it touches the bar.
  const CMessageLoading& rLoading = *Section().MessagePlay->MessageLoading;
  ASSERT_TRUE(rLoading.Object().ActiveSelf());
  ASSERT_NE(rLoading.async, nullptr);
  // Starts below any width, so a first bar of width 0 passes the check that it never shrinks.
  float fLast = -1.0f;
  int nFrames = 0;
  // The limit of 60 frames ends the loop if the load hangs, and the scene check after it then
  // fails.
  while (Run().SceneName() == "Map" && nFrames++ < 60) {
    // The bar shows the progress made by the end of the frame before.
    const float fProgress = rLoading.async->Progress();
    Run().Frame();
    if (Run().SceneName() != "Map") break;
    const float fWidth = rLoading.Percentage->Width();
    EXPECT_GE(fWidth, fLast);
    EXPECT_FLOAT_EQ(fWidth, fProgress * CMessageLoading::BAR_WIDTH);
    fLast = fWidth;
  }
  EXPECT_EQ(Run().SceneName(), "Game");
  EXPECT_GT(fLast, 0.0f);
  // The count includes the frame that switched scenes: a switch in frame 4 gives 4 and passes,
  // with three bar widths measured before it.
  EXPECT_GT(nFrames, 3);  // the load took several frames, each reported
}

// Once Play is pressed the level is on its way: the back key neither closes the dialog nor
// opens the exit dialog, and the level loads.
TEST_F(MapTest, TheBackKeyWhileALevelLoadsChangesNothing) {
  OpenMap(0, 0);
  ASSERT_TRUE(Run().Tap("Level 0"));
  Run().Seconds(0.6f);
  Run().Input().ScriptClick("Play");
  // A single frame lets the click start the load without finishing it, so the back key arrives in
  // between.
  Run().Frame();
  Run().Input().ScriptKeyTap(engine::Key::Back);
  Run().Frames(2);
  // If the play scene had already taken over, a missing exit dialog would prove nothing, so the
  // test stops here.
  ASSERT_EQ(Run().SceneName(), "Map");
  EXPECT_EQ(Run().Find("MessageExit"), nullptr);
  engine::SceneObject* rPlay = Run().Find("MessagePlay");
  ASSERT_NE(rPlay, nullptr);
  EXPECT_FALSE(Run().Engine().tweens.IsTweening(*rPlay));
  EXPECT_NEAR(rPlay->GetTransform().Position().x, 0.0f, 0.01f);
  ASSERT_TRUE(Run().UntilScene("Game", 2.0f));
}

// What the map does after each result button of the play scene.
struct SResultCase {
  // Selects the handler in the test and also names the test case, so it must be unique and made of
  // letters, digits or underscores.
  const char* szButton;
  int nLevelAfter;
  bool bPlayDialog;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SResultCase; otherwise a failure prints the raw bytes of the struct.
void PrintTo(const SResultCase& c, std::ostream* rOut) {
  *rOut << c.szButton << ": level index " << c.nLevelAfter << (c.bPlayDialog ? ", play dialog" : ", map only");
}

class ResultButtonTest : public MapTest, public ::testing::WithParamInterface<SResultCase> {};

TEST_P(ResultButtonTest, OpensThePlayDialogOfTheCurrentLevelOnlyWhenAsked) {
  const SResultCase& sCase = GetParam();
  Store([](engine::Settings& rStore) { rStore.SetInt("CurrentLevel", 4); });
  CRun& rRun = OpenMap(0, 4);
  // The result dialogs are added to a bare object in the map scene and their handlers called
  // directly, so no level has to be played to reach them.
  engine::SceneObject* rHolder = rRun.Scenes().Active().CreateObject("Results");
  auto* rWon = rHolder->AddComponent<Game::CMessageWon>();
  auto* rLost = rHolder->AddComponent<Game::CMessageLost>();
  // Held as a std::string so that the comparisons below are by text and not by pointer.
  const std::string szButton = sCase.szButton;
  if (szButton == "Replay") rWon->OnButtonReplay();
  if (szButton == "Next") rWon->OnButtonNext();
  if (szButton == "Previous") rWon->OnButtonPrevious();
  if (szButton == "TryAgain") rLost->OnTryAgain();
  if (szButton == "QuitLevel") rLost->OnQuitLevel();
  rRun.Seconds(0.6f);
  ASSERT_EQ(rRun.SceneName(), "Map");
  EXPECT_EQ(rRun.Settings().GetInt("CurrentLevel"), sCase.nLevelAfter);
  EXPECT_EQ(DialogUp("MessagePlay"), sCase.bPlayDialog);
  if (sCase.bPlayDialog) {
    EXPECT_EQ(Section().MessagePlay->Level->Text(), "Level " + std::to_string(sCase.nLevelAfter + 1));
  }
  // The next visit shows the map only.
  rRun.Scenes().Load("Map");
  // The wish to open the dialog counts for one visit. After 0.6 seconds a dialog would have slid
  // in, so finding none means that it was not asked for again.
  rRun.Seconds(0.6f);
  EXPECT_EQ(rRun.Find("MessagePlay"), nullptr);
}

// All cases start at index 4. Next and Previous both move on to 5, but only Next opens the dialog
// there; Replay and TryAgain stay at 4 and open it. The lambda appends the button's name to the
// test name.
INSTANTIATE_TEST_SUITE_P(Buttons, ResultButtonTest,
                         ::testing::Values(SResultCase{"Replay", 4, true}, SResultCase{"Next", 5, true},
                                           SResultCase{"Previous", 5, false}, SResultCase{"TryAgain", 4, true},
                                           SResultCase{"QuitLevel", 4, false}),
                         [](const auto& sInfo) { return std::string(sInfo.param.szButton); });

}  // namespace
}  // namespace shell_test
