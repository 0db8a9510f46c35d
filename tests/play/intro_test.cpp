// The start of a level in the play scene: the HUD, the camera target cap and the introduction's
// timing (load, goal message, count-in, first reload).
#include "game/view/game_camera.h"
#include "play_fixture.h"

#include <ostream>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/ui.h"
#include "game/launcher/crossbow.h"
#include "game/launcher/rope.h"
#include "game/launcher/squirrel.h"
#include "game/pieces/game_manager.h"
#include "game/play/hud.h"
#include "game/play/messages.h"
#include "levels/bubble_kinds.h"

namespace play_test {
namespace {

TEST_F(PlayTest, SceneStartFillsTheHudBeforeTheIntroduction) {
  Engine().settings->SetInt("HiScore_2", 1234);
  StartLevel(2);
  Game::CGrid* rGrid = Grid();
  ASSERT_NE(rGrid, nullptr);
  ASSERT_NE(rGrid->Level, nullptr);
  EXPECT_EQ(rGrid->Level->Number, 3);
  EXPECT_EQ(rGrid->Level->text->Text(), "3");
  EXPECT_EQ(rGrid->HiScore->Number, 1234);
  EXPECT_EQ(rGrid->HiScore->text->Text(), "1234");
  EXPECT_EQ(rGrid->Score->Number, 0);
  EXPECT_EQ(rGrid->m_nActiveGemCounter, 0);
  EXPECT_TRUE(rGrid->IsLoadingLevel());
}

// The map loads the play scene asynchronously, one recipe step a frame, with honest progress;
// what the scene builds while it is not yet the active one is complete all the same.
TEST_F(PlayTest, AsynchronousLoadReportsProgressAndBuildsEverything) {
  const engine::SceneLoad* rLoad = Engine().scenes.LoadAsync(App::CGameScene::SCENE_NAME);
  ASSERT_NE(rLoad, nullptr);
  std::vector<float> rProgress;
  while (!rLoad->IsDone()) {
    rProgress.push_back(rLoad->Progress());
    platform->RunFrame();
    ASSERT_LT(rProgress.size(), 30u);
  }
  // One step a frame: the progress climbs in as many even steps as the recipe has.
  const std::size_t nSteps = App::CGameScene::Recipe().size();
  ASSERT_EQ(rProgress.size(), nSteps);
  for (std::size_t n = 0; n < nSteps; ++n) {
    EXPECT_NEAR(rProgress[n], static_cast<float>(n) / static_cast<float>(nSteps), 1e-5f);
  }
  platform->RunFrame();
  ASSERT_NE(Grid(), nullptr);
  for (const Game::CKnot* rKnot : Grid()->Crossbow->Rope->Knots) EXPECT_NE(rKnot, nullptr);
}

TEST_F(PlayTest, SceneWiresEveryTemplateAndReference) {
  StartLevel(0);
  const Game::CGameManager* m = Game::CGameManager::Instance();
  ASSERT_NE(m, nullptr);
  for (const Game::CBubbleKinds::SKind& sKind : Game::CBubbleKinds::KINDS) {
    EXPECT_NE(m->bubbles[static_cast<std::size_t>(sKind.type)], nullptr) << "template of " << sKind.szName;
  }
  const void* rTemplates[] = {m->fxPlasma,      m->fxPop,         m->fxSmokePuffs, m->fxMiscHitA, m->fxSparks,
                              m->fxFlash,       m->fxFairyDust,   m->fxHitFlower,  m->fxFirework, m->fxBubbleScore,
                              m->fxBubbleLevel, m->shooterColour, m->gem,          m->knot};
  for (std::size_t n = 0; n < std::size(rTemplates); ++n) EXPECT_NE(rTemplates[n], nullptr) << "template " << n;
  const Game::CGrid* g = Grid();
  const void* rReferences[] = {
      g->GameCamera,  g->Crossbow,         g->Squirrel,          g->Guage,      g->HiScore,        g->Level,
      g->Score,       g->ShooterNumber,    g->MessageReadySetGo, g->Message123, g->MessageWinLost, g->MessageWon,
      g->MessageLost, g->MessagePopTheTop, g->MessagePopInTime};
  for (std::size_t n = 0; n < std::size(rReferences); ++n) EXPECT_NE(rReferences[n], nullptr) << "reference " << n;
  // The buttons and dialogs carry the names scripts press them by.
  for (const char* szName : {"Pause", "Volume"}) EXPECT_NE(Engine().scenes.FindActiveByName(szName), nullptr) << szName;
  EXPECT_EQ(g->MessageWon->Object().Name(), "MessageWon");
  EXPECT_EQ(g->MessageLost->Object().Name(), "MessageLost");
}

class CameraCapTest : public PlayTest, public ::testing::WithParamInterface<engine::PixelSize> {};

// The highest camera target after a shot follows the camera's fit for the field's own width:
// half that visible height less 10.5, so the top row stays in view on every screen, and the
// half bubbles a tall screen shows beyond the field's sides leave the launcher where it was.
TEST_P(CameraCapTest, HighestCameraTargetFollowsTheCameraFit) {
  MakePlatform(GetParam());
  StartLevel(0);
  ASSERT_NE(Grid(), nullptr);
  ASSERT_NE(Grid()->GameCamera, nullptr);
  const float fVisible = Grid()->GameCamera->VisibleHeight();
  const Game::CGameCamera::SFit sFit = Game::CGameCamera::Fit(GetParam());
  EXPECT_NEAR(Grid()->m_fLowestBubblePositionAbsolute, sFit.fFieldHeight * 0.5f - 10.5f, 1e-4f);
  // A view at most eight units across: no more than the view shows, at least eight units'
  // worth of the screen's shape.
  const float fRatio = static_cast<float>(GetParam().height) / static_cast<float>(GetParam().width);
  EXPECT_LE(sFit.fFieldHeight, fVisible + 1e-4f);
  EXPECT_GE(sFit.fFieldHeight, 8.0f * fRatio - 1e-3f);
  EXPECT_NEAR(fVisible, Game::CGameCamera::AspectRatio(GetParam()) * 8.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraCapTest,
                         ::testing::Values(engine::PixelSize{540, 960}, engine::PixelSize{768, 1024},
                                           engine::PixelSize{540, 1260}),
                         ScreenName);

TEST_F(PlayTest, IntroductionPlaysInItsTiming) {
  StartLevel(0);
  Game::CGrid* rGrid = Grid();
  ASSERT_NE(rGrid, nullptr);
  ASSERT_NE(rGrid->MessagePopTheTop, nullptr);
  ASSERT_NE(rGrid->MessageReadySetGo, nullptr);
  const engine::SceneObject& rGoal = rGrid->MessagePopTheTop->Object();
  const engine::SceneObject& rCount = rGrid->MessageReadySetGo->Object();

  // Times at which each step was first seen, in game seconds.
  double fLoaded = -1.0, fGoalOn = -1.0, fGoalOff = -1.0, fCountOn = -1.0, fCountOff = -1.0, fLoaded1 = -1.0,
         fIntroEnd = -1.0;
  const auto fnNow = [&] { return Engine().time.Now(); };
  for (int nFrame = 0; nFrame < 60 * 30 && fIntroEnd < 0.0; ++nFrame) {
    platform->RunFrame();
    if (fLoaded < 0.0 && !rGrid->IsLoadingLevel()) fLoaded = fnNow();
    if (fGoalOn < 0.0 && rGoal.ActiveSelf()) fGoalOn = fnNow();
    if (fGoalOn >= 0.0 && fGoalOff < 0.0 && !rGoal.ActiveSelf()) fGoalOff = fnNow();
    if (fCountOn < 0.0 && rCount.ActiveSelf()) fCountOn = fnNow();
    if (fCountOn >= 0.0 && fCountOff < 0.0 && !rCount.ActiveSelf()) fCountOff = fnNow();
    if (fLoaded1 < 0.0 && rGrid->Crossbow->Shooter() != nullptr) fLoaded1 = fnNow();
    if (fIntroEnd < 0.0 && !rGrid->IsIntroductionRunning()) fIntroEnd = fnNow();
  }
  ASSERT_GE(fIntroEnd, 0.0) << "the introduction never ended";
  // The level's ten rows are built while the camera scrolls; all 56 bubbles are in.
  EXPECT_EQ(rGrid->m_bBubblesInGrid, 56);
  const double fFrame = 1.0 / 60.0 + 1e-6;
  EXPECT_NEAR(fGoalOn, fLoaded, fFrame);
  EXPECT_NEAR(fGoalOff - fGoalOn, 2.0, fFrame);
  EXPECT_NEAR(fCountOn, fGoalOff, fFrame);
  EXPECT_NEAR(fCountOff - fCountOn, 1.5, 2.0 * fFrame);
  EXPECT_NEAR(fLoaded1 - fCountOff, 0.3, 2.0 * fFrame);
  EXPECT_NEAR(fIntroEnd, fLoaded1, fFrame);

  // The squirrel took the second shooter; the counters are armed with the gauge untouched.
  EXPECT_NE(rGrid->Squirrel->HeldShooter(), nullptr);
  EXPECT_EQ(rGrid->ShooterCounter(), 23);
  EXPECT_EQ(rGrid->ShooterTotal(), 25);
  EXPECT_EQ(rGrid->StarsTotal(), Game::CLevels::LevelStarDifficulty(0));
  EXPECT_EQ(rGrid->StarsCounter(), 0);
  EXPECT_EQ(rGrid->Guage->Percentage(), 0.0f);
  EXPECT_EQ(App::CReport::PlayState(*rGrid), "aiming");
}

// A tap on the play field cuts the goal message and the count-in short, whichever is showing;
// the first reload follows as ever.
struct SSkipCase {
  const char* szName;
  double fTapAfterLoad;  // game seconds after the grid is built
};
void PrintTo(const SSkipCase& sCase, std::ostream* rOut) { *rOut << sCase.szName; }

class IntroSkipTest : public PlayTest, public ::testing::WithParamInterface<SSkipCase> {};

TEST_P(IntroSkipTest, TapEndsTheIntroductionAfterTheReload) {
  StartLevel(0);
  Game::CGrid* rGrid = Grid();
  ASSERT_NE(rGrid, nullptr);
  const engine::SceneObject& rGoal = rGrid->MessagePopTheTop->Object();
  const engine::SceneObject& rCount = rGrid->MessageReadySetGo->Object();
  for (int nFrame = 0; nFrame < 60 * 30 && rGrid->IsLoadingLevel(); ++nFrame) platform->RunFrame();
  ASSERT_FALSE(rGrid->IsLoadingLevel());
  Run(GetParam().fTapAfterLoad);
  ASSERT_TRUE(rGoal.ActiveSelf() || rCount.ActiveSelf()) << "nothing to skip";

  const engine::Vec2 sField{270.0f, 400.0f};  // the middle of the fixture's 540 x 960 field
  ASSERT_EQ(platform->GetInput().UiObjectAt(sField), nullptr) << "the tap would hit a button";
  platform->GetInput().ScriptPress(sField);
  platform->GetInput().ScriptRelease(sField);
  const double fTapAt = Engine().time.Now();
  double fIntroEnd = -1.0;
  bool bMessageSeen = false;
  for (int nFrame = 0; nFrame < 60 * 3 && fIntroEnd < 0.0; ++nFrame) {
    platform->RunFrame();
    if (nFrame >= 1) bMessageSeen = bMessageSeen || rGoal.ActiveSelf() || rCount.ActiveSelf();
    if (!rGrid->IsIntroductionRunning()) fIntroEnd = Engine().time.Now();
  }
  EXPECT_FALSE(bMessageSeen) << "a message stayed or came after the tap";
  ASSERT_GE(fIntroEnd, 0.0) << "the introduction never ended";
  // The squirrel's toss into the crossbow (0.3 s) and a frame or two for the tap to arrive.
  EXPECT_NEAR(fIntroEnd - fTapAt, 0.3, 3.0 / 60.0 + 1e-6);
  EXPECT_NE(rGrid->Crossbow->Shooter(), nullptr);
  EXPECT_NE(rGrid->Squirrel->HeldShooter(), nullptr);
  EXPECT_EQ(rGrid->StarsTotal(), Game::CLevels::LevelStarDifficulty(0));
  EXPECT_EQ(App::CReport::PlayState(*rGrid), "aiming");
}

INSTANTIATE_TEST_SUITE_P(Intro, IntroSkipTest,
                         ::testing::Values(SSkipCase{"DuringTheGoal", 0.5}, SSkipCase{"DuringTheCountIn", 2.5}),
                         [](const ::testing::TestParamInfo<SSkipCase>& sInfo) { return sInfo.param.szName; });

TEST_F(PlayTest, GoalMessageAnimationTakesOnePointSixSeconds) {
  StartLevel(0);
  Game::CMessageGoal* rGoal = Grid()->MessagePopTheTop;
  engine::SceneObject& rObject = rGoal->Object();
  // Shown on its own, apart from the level's routine (which hides it at 2 s).
  rObject.SetActive(false);
  rObject.GetTransform().SetPosition({-12.0f, 0.0f, 0.0f});
  rGoal->Show();
  const double fStart = Engine().time.Now();
  const auto fnX = [&] { return rObject.GetTransform().Position().x; };
  Run(0.25);
  EXPECT_NEAR(fnX(), 0.0f, 1e-4f);
  Run(0.1);
  EXPECT_NEAR(fnX(), -0.5f, 1e-4f);
  EXPECT_NEAR(rObject.GetTransform().LocalScale().x, 0.85f, 1e-4f);
  Run(0.1);
  EXPECT_NEAR(fnX(), 0.0f, 1e-4f);
  Run(1.0);
  EXPECT_NEAR(fnX(), 0.0f, 1e-4f);
  while (Engine().time.Now() - fStart < 1.6 - 1e-6) platform->RunFrame();
  EXPECT_NEAR(fnX(), 10.0f, 1e-4f);
  rGoal->Hide();
  EXPECT_FALSE(rObject.ActiveSelf());
}

// A layout that holds no coloured bubble could never end (the crossbow would stay empty): the
// level is not played, the map is shown and the log says why.
struct SEmptyCase {
  const char* szName;
  std::int32_t nLevel;
  // The layout written into the table first, or null for the table's own.
  const char* szLayout;
  // What the log line gives as the reason.
  const char* szWhy;
};

void PrintTo(const SEmptyCase& c, std::ostream* rOut) { *rOut << c.szName; }

class EmptyLayoutTest : public PlayTest, public ::testing::WithParamInterface<SEmptyCase> {
 protected:
  void TearDown() override {
    engine::SetLogSink({});
    PlayTest::TearDown();
  }
};

TEST_P(EmptyLayoutTest, IsLoggedAsAnErrorAndShowsTheMap) {
  const SEmptyCase& c = GetParam();
  std::vector<std::string> rErrors;
  engine::SetLogSink([&](engine::LogLevel level, std::string_view szLine) {
    if (level == engine::LogLevel::Error) rErrors.emplace_back(szLine);
  });
  const std::string szKept = Game::CLevels::LevelData()[static_cast<std::size_t>(c.nLevel)];
  if (c.szLayout != nullptr) Game::CLevels::LevelData()[static_cast<std::size_t>(c.nLevel)] = c.szLayout;
  // A map that would open the level again on arrival.
  Game::CLevels::SetAutoPlayMessage(true);
  Game::CLevels::SetCurrentLevel(c.nLevel);
  ASSERT_TRUE(Engine().scenes.Load(App::CGameScene::SCENE_NAME));
  bool bPlayed = false;
  bool bGoalShown = false;
  for (int nFrame = 0; nFrame < 60 && Engine().scenes.Active().Name() != "Map"; ++nFrame) {
    platform->RunFrame();
    bPlayed = bPlayed || Grid() != nullptr;
    bGoalShown = bGoalShown || Engine().scenes.FindActiveByName("MessagePopTheTop") != nullptr;
  }
  Game::CLevels::LevelData()[static_cast<std::size_t>(c.nLevel)] = szKept;
  EXPECT_TRUE(bPlayed) << "the play scene never started";
  EXPECT_EQ(Engine().scenes.Active().Name(), "Map");
  EXPECT_FALSE(bGoalShown) << "the introduction went on";
  EXPECT_FALSE(Game::CLevels::AutoPlayMessage());
  ASSERT_EQ(rErrors.size(), 1u);
  EXPECT_NE(rErrors[0].find("level " + std::to_string(c.nLevel + 1) + " "), std::string::npos) << rErrors[0];
  EXPECT_NE(rErrors[0].find(std::string("cannot be played: ") + c.szWhy), std::string::npos) << rErrors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, EmptyLayoutTest,
    ::testing::Values(SEmptyCase{"OnlyDots", 75, ". . . . . . . . . . .  . . . . . . . . . . .",
                                 "its layout holds no coloured bubble"},
                      SEmptyCase{"EmptyString", 3, "", "its layout is empty"},
                      SEmptyCase{"OnlyEmptyCells", 3, ". . . . . . . . . . . 9 9 9 9 9 9 9 9 9 9 9",
                                 "its layout holds no coloured bubble"},
                      SEmptyCase{"OnlyStoneGlassAndEvil", 12, ". t t g g v v e k . . ",
                                 "its layout holds no coloured bubble"},
                      SEmptyCase{"AColourOnlyOutsideTheField", 12, ". . . . . . . . . . .  . . . . . . . . . . 0",
                                 "its layout holds no coloured bubble"}),
    [](const ::testing::TestParamInfo<SEmptyCase>& sInfo) { return std::string(sInfo.param.szName); });

}  // namespace
}  // namespace play_test
