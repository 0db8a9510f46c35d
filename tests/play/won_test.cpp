// A won level: the bonus shots become gems, the result is stored, the win dialog counts.
#include "play_fixture.h"

#include "aim.h"

#include "engine/core/scene_object.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/ui.h"
#include "game/launcher/squirrel.h"
#include "game/pieces/effects.h"
#include "game/pieces/template.h"
#include "game/play/button_focus.h"
#include "game/play/hud.h"
#include "game/play/messages.h"

namespace play_test {
namespace {

// Three red bubbles in the middle of the top row: one straight shot pops them all.
constexpr const char* kThreeInARow = ". . . . 0 0 0 . . . . ";

class WonTest : public PlayTest {
 protected:
  void StartSmallLevel() {
    Game::CLevels::LevelData()[3] = kThreeInARow;
    StartLevel(3);
  }
};

TEST_F(WonTest, BonusShotsTurnIntoGemsAndTheResultIsStored) {
  StartSmallLevel();
  Game::CGrid* rGrid = Grid();
  ASSERT_EQ(Play("until ready\nshoot 0 0.8\nuntil won 10\nreport\n"), "script");
  // The winning shot popped four bubbles: 40 points and 4 star points so far.
  ASSERT_EQ(lines.front()["state"], "won");
  EXPECT_EQ(lines.front()["bubbles"], 0);
  EXPECT_EQ(lines.front()["shooterTotal"], 24);

  // The bonus: every unfired shooter flies up, the happy squirrel, the gems all land.
  bool bAnyGem = false;
  while (rGrid->ShooterTotal() > 0 || rGrid->m_nActiveGemCounter > 0 || !bAnyGem) {
    platform->RunFrame();
    bAnyGem = bAnyGem || rGrid->m_nActiveGemCounter > 0;
    ASSERT_LT(Engine().time.Now(), 60.0) << "the bonus never ended";
  }
  EXPECT_EQ(rGrid->Squirrel->animationController->CurrentState(), Game::CSquirrel::STATE_HAPPY);
  // Each of the 24 bonus gems was caught, adding its husk's value (at least 1) in star points
  // and, at the pop score of 10, ten times that in points.
  const std::int32_t nGemStars = rGrid->StarsCounter() - 4;
  EXPECT_GE(nGemStars, 24);
  EXPECT_EQ(rGrid->Score->Number - 40, 10 * nGemStars);

  ASSERT_EQ(Play("until dialog MessageWon 10\nreport\n"), "script");
  const nlohmann::json& sLine = lines.front();
  EXPECT_EQ(sLine["state"], "result");
  EXPECT_EQ(Game::CLevels::HiScore(), rGrid->Score->Number);
  EXPECT_EQ(Game::CLevels::Stars(), rGrid->Guage->Stars());
  EXPECT_EQ(sLine["score"], rGrid->Score->Number);
  EXPECT_EQ(rGrid->MessageWon->Title->Text(), "Level 4 Won");
  // The win itself opens the next level, whatever the player taps next.
  EXPECT_EQ(Game::CLevels::HighestLevel(), 4);
}

// The HUD's best agrees with the win dialog: a new best shows there too, an old one stays.
TEST_F(WonTest, TheHudShowsTheNewBestWithTheWinDialog) {
  for (const std::int32_t nStoredBest : {0, 1000000}) {
    SCOPED_TRACE(nStoredBest);
    StartSmallLevel();
    Game::CGrid* rGrid = Grid();
    Game::CLevels::SetHiScore(nStoredBest);
    rGrid->HiScore->SetNumber(nStoredBest);  // as the level's start shows it
    ASSERT_EQ(Play("until ready\nshoot 0 0.8\nuntil dialog MessageWon 60\n"), "script");
    const std::int32_t nScore = rGrid->Score->Number;
    ASSERT_GT(nScore, 0);
    EXPECT_EQ(rGrid->HiScore->Number, std::max(nStoredBest, nScore));
    EXPECT_EQ(rGrid->HiScore->Number, Game::CLevels::HiScore());
  }
}

engine::SceneObject* ChildNamed(engine::SceneObject& rParent, const std::string& szName) {
  for (engine::Transform* rChild : rParent.GetTransform().Children()) {
    if (rChild->Object().Name() == szName) return &rChild->Object();
  }
  return nullptr;
}

// The win dialog's way to the map wears the map's picture, as the loss dialog's does; its
// "New best!" words lie inside their burst.
TEST_F(WonTest, TheResultDialogsSayWhatTheirButtonsDo) {
  StartSmallLevel();
  Game::CGrid* rGrid = Grid();
  engine::SceneObject* rToMapWon = ChildNamed(rGrid->MessageWon->Object(), "Previous");
  engine::SceneObject* rToMapLost = ChildNamed(rGrid->MessageLost->Object(), "QuitLevel");
  ASSERT_NE(rToMapWon, nullptr);
  ASSERT_NE(rToMapLost, nullptr);
  EXPECT_EQ(rToMapWon->GetComponent<engine::UiImage>()->GetSprite(),
            rToMapLost->GetComponent<engine::UiImage>()->GetSprite());

  engine::SceneObject* rBurst = rGrid->MessageWon->TextHiScore;
  const engine::UiImage* rBurstImage = rBurst->GetComponent<engine::UiImage>();
  std::vector<engine::Transform*> rOpen{&rBurst->GetTransform()};
  int nTexts = 0;
  while (!rOpen.empty()) {
    engine::Transform* rAt = rOpen.back();
    rOpen.pop_back();
    for (engine::Transform* rChild : rAt->Children()) rOpen.push_back(rChild);
    const auto* rText = rAt->Object().GetComponent<engine::UiText>();
    if (rText == nullptr) continue;
    ++nTexts;
    // Inside the rays: within the picture less a ray's depth each side (a tenth of its width).
    EXPECT_LE(rText->Width(), rBurstImage->Width() * 0.8f);
    EXPECT_LE(rText->Height(), rBurstImage->Height() * 0.5f);
  }
  EXPECT_GT(nTexts, 0);
}

// A winning shot that pops 64 bubbles earns 64 star points, which reach the gauge one every
// 0.1 s: more than the time from the landing to the win dialog. The dialog counts the stars of
// every point, with the gauge already full.
TEST_F(WonTest, TheWinDialogCountsEveryStarPointOfTheLevel) {
  std::string szLayout;
  for (int nRow = 0; nRow < 6; ++nRow) szLayout += nRow % 2 == 0 ? "0 0 0 0 0 0 0 0 0 0 0 " : " 0 0 0 0 0 0 0 0 0 0 0";
  Game::CLevels::LevelData()[3] = szLayout;
  StartLevel(3);
  Game::CGrid* rGrid = Grid();
  ASSERT_EQ(Play("until ready 20\n"), "script");
  ASSERT_EQ(rGrid->m_bBubblesInGrid, 63);
  // The winning shot is the last one: no bonus shots, so the pop's points are all there is,
  // and together they fill the gauge exactly.
  rGrid->SetShooterCounter(0);
  rGrid->SetShooterTotal(1);
  rGrid->SetStarsTotal(64);
  ASSERT_EQ(Play("shoot 0 0.8\n"), "script");

  bool bShown = false;
  while (!bShown) {
    platform->RunFrame();
    ASSERT_LT(Engine().time.Now(), 60.0) << "the win dialog never showed";
    bShown = rGrid->MessageWon->Object().ActiveSelf();
  }
  // The moment the dialog takes its stars.
  EXPECT_EQ(rGrid->StarsCounter(), 64);
  EXPECT_EQ(rGrid->Guage->Percentage(), 1.0f);
  EXPECT_EQ(Game::CLevels::Stars(), 3);
  Run(5.0);
  for (const Game::CBigStar* rStar : rGrid->MessageWon->BigStars) EXPECT_EQ(rStar->State(), Game::CBigStar::ON);
}

// The fireworks of a big star burst over the win dialog, not behind its panel.
TEST_F(WonTest, StarFireworksDrawOverTheDialog) {
  StartSmallLevel();
  Game::CMessageWon* rWon = Grid()->MessageWon;
  rWon->Show(3, 100, 1);
  const engine::SpriteData* rPanel = Game::CTemplate::FindSprite("dialog_panel").Data();
  const engine::SpriteData* rSpark = Game::CTemplate::FindSprite("particle_spark").Data();
  // The first star lights at 1.5 s; its fireworks last half a second.
  Run(1.6);
  const engine::DrawList& rFrame = platform->GetRenderer().LastFrame();
  std::size_t nPanel = rFrame.Size();
  std::size_t nSparks = 0;
  std::size_t nSparksBelow = 0;
  for (std::size_t n = 0; n < rFrame.Size(); ++n) {
    if (rFrame[n].sprite == rPanel) nPanel = n;
    if (rFrame[n].sprite != rSpark) continue;
    ++nSparks;
    if (nPanel == rFrame.Size()) ++nSparksBelow;
  }
  ASSERT_LT(nPanel, rFrame.Size()) << "no dialog panel drawn";
  EXPECT_GT(nSparks, 0u);
  EXPECT_EQ(nSparksBelow, 0u);

  // Once the star's four are back in the pool, a firework taken again (for a caught gem,
  // say) bursts in the world, under the interface.
  Run(1.0);
  Game::CFx* rFx = Game::CFxFirework::Create(nullptr, {0.0f, -3.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
  ASSERT_NE(rFx, nullptr);
  for (const engine::ParticleSystem* rSystem : rFx->m_rSystems) {
    EXPECT_EQ(rSystem->DrawCanvas(), nullptr);
    EXPECT_EQ(rSystem->SortingLayer(), Game::CFx::SORTING_LAYER);
  }
}

// "won" in a report means the shot's resolution has found the level won: not before its
// decision, and not for a grid that is merely empty.
TEST_F(WonTest, TheReportSaysWonOnlyOnceTheLevelIsWon) {
  StartSmallLevel();
  Game::CGrid* rGrid = Grid();
  ASSERT_EQ(Play("until ready 20\nshoot 0 0.8\n"), "script");
  double fEmptied = -1.0;
  double fWon = -1.0;
  std::vector<std::string> rAfterWon;
  while (!rGrid->MessageWon->Object().ActiveSelf()) {
    platform->RunFrame();
    ASSERT_LT(Engine().time.Now(), 60.0) << "never won";
    const std::string szState = App::CReport::PlayState(*rGrid);
    const double fNow = Engine().time.Now();
    if (fEmptied < 0.0 && rGrid->m_bBubblesInGrid == 0) {
      fEmptied = fNow;
      EXPECT_EQ(szState, "resolving");
    }
    if (fWon < 0.0 && szState == "won") fWon = fNow;
    if (fWon >= 0.0 && (rAfterWon.empty() || rAfterWon.back() != szState)) rAfterWon.push_back(szState);
  }
  ASSERT_GE(fEmptied, 0.0);
  // The decision comes after the settling time, the camera and the reload.
  EXPECT_GE(fWon - fEmptied, 0.25);
  // The bonus shots fly in a won level.
  EXPECT_EQ(rAfterWon, (std::vector<std::string>{"won", "result"}));

  // An empty grid in a level nobody won.
  MakePlatform({540, 960});
  StartSmallLevel();
  ASSERT_EQ(Play("until ready 20\n"), "script");
  for (std::int32_t nColumn = 4; nColumn <= 6; ++nColumn) Grid()->RemoveBubbleFromGrid({nColumn, 0});
  ASSERT_EQ(Grid()->m_bBubblesInGrid, 0);
  EXPECT_EQ(App::CReport::PlayState(*Grid()), "aiming");
}

// The win dialog on its own: nLevel, nScore and nStars as the shot resolution passes them.
struct SWonCase {
  std::int32_t nStoredBest;
  std::int32_t nStoredStars;
  std::int32_t nScore;
  std::int32_t nStars;
  std::int32_t nBestAfter;
  std::int32_t nStarsAfter;
  bool bNewBest;
};

void PrintTo(const SWonCase& c, std::ostream* rOut) {
  *rOut << "stored " << c.nStoredBest << "/" << c.nStoredStars << ", won " << c.nScore << "/" << c.nStars << ": stores "
        << c.nBestAfter << "/" << c.nStarsAfter << " (score/stars)" << (c.bNewBest ? ", new best" : "");
}

// "Stored100Stars1_Won250Stars2".
std::string WonName(const ::testing::TestParamInfo<SWonCase>& sInfo) {
  const SWonCase& c = sInfo.param;
  return "Stored" + std::to_string(c.nStoredBest) + "Stars" + std::to_string(c.nStoredStars) + "_Won" +
         std::to_string(c.nScore) + "Stars" + std::to_string(c.nStars);
}

class WonDialogTest : public WonTest, public ::testing::WithParamInterface<SWonCase> {};

TEST_P(WonDialogTest, StoresOnlyBetterResultsAndCountsInFiveSeconds) {
  const SWonCase& c = GetParam();
  StartSmallLevel();
  Engine().settings->SetInt("HiScore_3", c.nStoredBest);
  Engine().settings->SetInt("Stars_3", c.nStoredStars);
  Game::CMessageWon* rWon = Grid()->MessageWon;
  rWon->Show(3, c.nScore, c.nStars);
  EXPECT_EQ(Game::CLevels::HiScore(), c.nBestAfter);
  EXPECT_EQ(Game::CLevels::Stars(), c.nStarsAfter);
  EXPECT_EQ(rWon->PreviousBest(), c.nStoredBest);

  // Step by step: the score shown, and when each big star lights.
  const double fStart = Engine().time.Now();
  std::vector<double> rLit(3, -1.0);
  std::vector<std::int32_t> rShown;
  while (Engine().time.Now() - fStart < 5.6) {
    platform->RunFrame();
    const std::int32_t nShown = std::stoi(rWon->Score->Text());
    if (rShown.empty() || rShown.back() != nShown) rShown.push_back(nShown);
    for (std::size_t n = 0; n < 3; ++n) {
      if (rLit[n] < 0.0 && rWon->BigStars[n]->State() == Game::CBigStar::ON) rLit[n] = Engine().time.Now() - fStart;
    }
  }
  const double fFrame = 1.0 / 60.0 + 1e-6;
  const double rWhen[] = {1.5, 3.0, 4.5};
  for (std::size_t n = 0; n < 3; ++n) {
    if (static_cast<std::int32_t>(n) < c.nStars) {
      EXPECT_NEAR(rLit[n], rWhen[n], 2.0 * fFrame) << "star " << n;
    } else {
      EXPECT_LT(rLit[n], 0.0) << "star " << n << " lit";
    }
  }
  // trunc(i x score / 100) for i = 0..99, then the score itself.
  std::vector<std::int32_t> rExpected;
  for (std::int32_t i = 0; i < 100; ++i) {
    const std::int32_t n = static_cast<std::int32_t>(static_cast<float>(i * c.nScore) / 100.0f);
    if (rExpected.empty() || rExpected.back() != n) rExpected.push_back(n);
  }
  if (rExpected.back() != c.nScore) rExpected.push_back(c.nScore);
  EXPECT_EQ(rShown, rExpected);
  EXPECT_EQ(rWon->TextHiScore->ActiveSelf(), c.bNewBest);
}

INSTANTIATE_TEST_SUITE_P(Results, WonDialogTest,
                         ::testing::Values(
                             // A better score and more stars: both stored, the new-best label shows.
                             SWonCase{100, 1, 250, 2, 250, 2, true},
                             // A lower score and fewer stars: nothing changes, no label.
                             SWonCase{300, 3, 250, 2, 300, 3, false},
                             // The same score is no new best; three stars light at 1.5, 3 and 4.5 s.
                             SWonCase{250, 0, 250, 3, 250, 3, false},
                             // No stars: no big star lights.
                             SWonCase{0, 0, 120, 0, 120, 0, true}),
                         WonName);

// Where each result button leaves the player.
struct SButtonCase {
  const char* szDialog;
  const char* szButton;
  std::int32_t nLevel;
  std::int32_t nLevelAfter;
  bool bAutoPlay;
  std::int32_t nHighestAfter;  // a win unlocks the next level, however the dialog is left
};

void PrintTo(const SButtonCase& c, std::ostream* rOut) {
  *rOut << c.szDialog << " " << c.szButton << " on level index " << c.nLevel << ": level index " << c.nLevelAfter
        << (c.bAutoPlay ? ", play dialog" : ", map only");
}

// "WonNextOnLevel50", the level as the player counts it.
std::string ButtonName(const ::testing::TestParamInfo<SButtonCase>& sInfo) {
  const std::string szDialog = sInfo.param.szDialog;
  return szDialog.substr(szDialog.find("Message") == 0 ? 7 : 0) + sInfo.param.szButton + "OnLevel" +
         std::to_string(sInfo.param.nLevel + 1);
}

class ResultButtonTest : public WonTest, public ::testing::WithParamInterface<SButtonCase> {};

TEST_P(ResultButtonTest, StoresTheNextStepAndLoadsTheMap) {
  const SButtonCase& c = GetParam();
  Game::CLevels::LevelData()[c.nLevel] = kThreeInARow;
  StartLevel(c.nLevel);
  Game::CLevels::SetAutoPlayMessage(!c.bAutoPlay);
  if (std::string(c.szDialog) == "MessageWon") {
    Grid()->MessageWon->Show(c.nLevel, 10, 0);
  } else {
    Grid()->MessageLost->Show(c.nLevel);
  }
  ASSERT_EQ(Play(std::string("until dialog ") + c.szDialog + "\ntap " + c.szButton + "\nuntil scene Map 2\n"),
            "script");
  EXPECT_EQ(Game::CLevels::CurrentLevel(), c.nLevelAfter);
  EXPECT_EQ(Game::CLevels::HighestLevel(), c.nHighestAfter);
  EXPECT_EQ(Game::CLevels::AutoPlayMessage(), c.bAutoPlay);
  // Outside the play scene the report leaves the play fields out.
  EXPECT_FALSE(lines.back().contains("level"));
}

INSTANTIATE_TEST_SUITE_P(Buttons, ResultButtonTest,
                         ::testing::Values(SButtonCase{"MessageWon", "Replay", 3, 3, true, 4},
                                           SButtonCase{"MessageWon", "Next", 3, 4, true, 4},
                                           SButtonCase{"MessageWon", "Previous", 3, 4, false, 4},
                                           // Past level 50 into the second half of the map.
                                           SButtonCase{"MessageWon", "Next", 49, 50, true, 50},
                                           SButtonCase{"MessageWon", "Previous", 98, 99, false, 99},
                                           // The last level has no next one.
                                           SButtonCase{"MessageWon", "Previous", 99, 99, false, 99},
                                           SButtonCase{"MessageLost", "TryAgain", 3, 3, true, 3},
                                           SButtonCase{"MessageLost", "QuitLevel", 3, 3, false, 3}),
                         ButtonName);

// Winning the last level ends the game: its win dialog offers no next level and the game is
// marked complete; any other win leaves Next there and the game going.
TEST_F(WonTest, TheLastLevelWonCompletesTheGameAndHasNoNextLevel) {
  for (const std::int32_t nLevel : {98, 99}) {
    SCOPED_TRACE("level index " + std::to_string(nLevel));
    const bool bLast = nLevel == Game::CLevels::LastLevel;
    Game::CLevels::LevelData()[static_cast<std::size_t>(nLevel)] = kThreeInARow;
    StartLevel(nLevel);
    Game::CMessageWon* rWon = Grid()->MessageWon;
    rWon->Show(nLevel, 10, 1);
    EXPECT_EQ(rWon->ButtonNext->ActiveSelf(), !bLast);
    EXPECT_EQ(Game::CLevels::GameComplete(), bLast);
    EXPECT_EQ(engine::GetSettings().GetInt("GameComplete", 0), bLast ? 1 : 0);
    ASSERT_EQ(Play("until dialog MessageWon\n"), "script");
    const auto* rFocus = rWon->Object().GetComponent<Game::CButtonFocus>();
    ASSERT_NE(rFocus, nullptr);
    EXPECT_EQ(rFocus->Buttons().size(), bLast ? 2u : 3u);
    ASSERT_NE(rFocus->Focused(), nullptr);
    EXPECT_EQ(rFocus->Focused()->Object().Name(), bLast ? "Previous" : "Next");
  }
}

}  // namespace
}  // namespace play_test

namespace play_test {
namespace {

// A designed level played to its end: the first level, aimed shot by shot, is won and its
// result stored.
TEST_F(PlayTest, AimedShotsWinTheFirstLevel) {
  Engine().SeedRandom(2);
  StartLevel(0);
  int nShots = 0;
  while (Play("until ready 20\n") == "script") {
    ASSERT_LT(++nShots, 25) << "not won with the shots of the level";
    ASSERT_EQ(Play("shoot " + std::to_string(CAim::BestAngle(*Grid())) + " 0.8\n"), "script");
  }
  ASSERT_EQ(Play("until dialog MessageWon 20\nreport\n"), "script");
  EXPECT_EQ(lines.front()["bubbles"], 0);
  EXPECT_EQ(lines.front()["state"], "result");
  EXPECT_GT(Game::CLevels::HiScore(), 0);
  EXPECT_EQ(Game::CLevels::HiScore(), Grid()->Score->Number);
}

}  // namespace
}  // namespace play_test
