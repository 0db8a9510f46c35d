// Shots through the real pointer path: where a full pull lands, a pull too weak to fire,
// grazing shots, the last-shots warning and a lost level.
#include "play_fixture.h"

#include "engine/core/scene_object.h"
#include "engine/render/ui.h"
#include "game/grid/grid_observer.h"
#include "game/launcher/crossbow.h"
#include "game/pieces/shooter.h"
#include "game/play/messages.h"

namespace play_test {
namespace {

// One red bubble in the middle of the top row: the only colour, so every shooter is red.
constexpr const char* kOneBubble = ". . . . . 0 . . . . . ";

TEST_F(PlayTest, StraightFullPullLandsUnderTheTopBubble) {
  Game::CLevels::LevelData()[5] = kOneBubble;
  StartLevel(5);
  ASSERT_EQ(Play("until ready\nshoot 0 0.8\nuntil ready\nreport\n"), "script");
  ASSERT_GE(lines.size(), 1u);
  // Straight up from x = 0 the shot meets the bubble at (5, 0) from below; its centre last
  // crossed the empty cell (4, 1): x = 0 in an odd row rounds to column 4.
  const nlohmann::json& sLine = lines.front();
  ASSERT_EQ(sLine["rows"].size(), 2u);
  EXPECT_EQ(sLine["rows"][0], ".. .. .. .. .. c0 .. .. .. .. ..");
  EXPECT_EQ(sLine["rows"][1], ".. .. .. .. c0 .. .. .. .. .. ..");
  EXPECT_EQ(sLine["bubbles"], 2);
  EXPECT_EQ(sLine["shooterTotal"], 24);
  EXPECT_EQ(sLine["state"], "aiming");
}

struct SPullCase {
  float fTension;
  bool bFires;
};

void PrintTo(const SPullCase& c, std::ostream* rOut) {
  *rOut << "tension " << c.fTension << (c.bFires ? ", fires" : ", does not fire");
}

// "Tension0_05DoesNotFire": a name may not hold a point.
std::string PullName(const ::testing::TestParamInfo<SPullCase>& sInfo) {
  std::ostringstream sName;
  sName << "Tension" << sInfo.param.fTension << (sInfo.param.bFires ? "Fires" : "DoesNotFire");
  std::string szName = sName.str();
  for (char& c : szName) c = c == '.' ? '_' : c;
  return szName;
}

class PullTest : public PlayTest, public ::testing::WithParamInterface<SPullCase> {};

TEST_P(PullTest, OnlyAPullAboveATenthFires) {
  Game::CLevels::LevelData()[5] = kOneBubble;
  StartLevel(5);
  ASSERT_EQ(Play("until ready\nshoot 0 " + std::to_string(GetParam().fTension) + "\nwait 0.1\nreport\n"), "script");
  const nlohmann::json& sLine = lines.front();
  EXPECT_EQ(sLine["shooterTotal"], GetParam().bFires ? 24 : 25);
  EXPECT_EQ(sLine["state"], GetParam().bFires ? "flying" : "aiming");
  // A shot that did not fire leaves the crossbow loaded and at rest.
  if (!GetParam().bFires) {
    EXPECT_NE(Grid()->Crossbow->Shooter(), nullptr);
    EXPECT_FALSE(Grid()->Crossbow->IsAiming());
  }
}

INSTANTIATE_TEST_SUITE_P(Tensions, PullTest,
                         ::testing::Values(SPullCase{0.05f, false}, SPullCase{0.1f, false}, SPullCase{0.2f, true},
                                           SPullCase{0.8f, true}),
                         PullName);

// Notes the cells whose bubbles fall.
class CFallRecorder : public Game::CGridObserver {
 public:
  void OnBubbleLeaving(Game::CGrid::POS sPos, const Game::CBubble& rBubble, HOW how, float fDelay,
                       std::int32_t nScore) override {
    (void)rBubble, (void)fDelay, (void)nScore;
    if (how == FALL) falls.push_back(sPos);
  }
  std::vector<Game::CGrid::POS> falls;
};

// Shots that only graze a bubble, the same one again and again.
struct SGrazeCase {
  const char* szName;
  std::int32_t nLevel;
  std::uint64_t nSeed;
  float fAngle;
  int nShots;
};

void PrintTo(const SGrazeCase& s, std::ostream* rOut) { *rOut << s.szName; }

class GrazeTest : public PlayTest, public ::testing::WithParamInterface<SGrazeCase> {};

TEST_P(GrazeTest, EveryShotSettlesWhereItHangsOn) {
  const SGrazeCase& s = GetParam();
  Engine().SeedRandom(s.nSeed);
  StartLevel(s.nLevel);
  CFallRecorder sRecorder;
  Grid()->Observer = &sRecorder;
  for (int nShot = 1; nShot <= s.nShots; ++nShot) {
    SCOPED_TRACE(testing::Message() << "shot " << nShot);
    ASSERT_EQ(Play("until ready 30\n"), "script");
    Game::CShooter* rShooter = Grid()->Crossbow->Shooter();
    ASSERT_NE(rShooter, nullptr);
    sRecorder.falls.clear();
    ASSERT_EQ(Play("shoot " + std::to_string(s.fAngle) + " 0.8\n"), "script");
    for (int n = 0; n < 600 && !rShooter->HandedOver(); ++n) platform->RunFrame();
    ASSERT_TRUE(rShooter->HandedOver());
    // The hidden shooter waits on the cell it settled into, which hangs on: it does not fall
    // in its own landing.
    const Game::CGrid::POS sCell = Game::CGrid::AreaToGrid(rShooter->GetTransform().Position().XY());
    for (const Game::CGrid::POS& sFall : sRecorder.falls) {
      EXPECT_FALSE(sFall == sCell) << "the shot in " << sCell.nColumn << "," << sCell.nRow << " fell at once";
    }
  }
  Grid()->Observer = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Shots, GrazeTest,
                         ::testing::Values(SGrazeCase{"LevelOneSeedOneAt80", 0, 1, 80.0f, 8},
                                           SGrazeCase{"LevelTwentyFiveAtMinus78", 24, 1, -78.0f, 8}),
                         [](const ::testing::TestParamInfo<SGrazeCase>& sInfo) {
                           return std::string(sInfo.param.szName);
                         });

// Shots to alternate sides of level 1 that can never clear it: the last three show their
// warning, the level is lost, and nothing is stored.
TEST_F(PlayTest, LastThreeShotsWarnAndALostLevelStoresNothing) {
  StartLevel(0);
  Game::CGrid* rGrid = Grid();
  const engine::SceneObject& rWarning = rGrid->Message123->Object();
  std::vector<std::string> rShown;
  for (int nShot = 0; nShot < 25; ++nShot) {
    const std::string szAngle = nShot % 2 == 0 ? "-70" : "70";
    ASSERT_EQ(Play("until ready\nshoot " + szAngle + " 0.8\nwait 0.2\n"), "script") << "shot " << nShot;
    // Each reload after a shot that leaves 3, 2 or 1 shows the warning for that number.
    ASSERT_EQ(Play("until ready 20\n"), nShot < 24 ? "script" : "failed: line 1: until ready 20 timed out after 20 s");
    if (rWarning.ActiveSelf()) rShown.push_back(rGrid->Message123->image->GetSprite().Name());
  }
  EXPECT_EQ(rShown, (std::vector<std::string>{"message_shots_3", "message_shots_2", "message_shots_1"}));
  ASSERT_EQ(Play("until dialog MessageLost 20\nreport\n"), "script");
  const nlohmann::json& sLine = lines.front();
  EXPECT_EQ(sLine["state"], "result");
  EXPECT_EQ(sLine["shooterTotal"], 0);
  EXPECT_GT(sLine["bubbles"].get<int>(), 0);
  EXPECT_EQ(rGrid->MessageLost->Title->Text(), "Level 1 Lost");
  EXPECT_FALSE(Engine().settings->HasKey("HiScore_0"));
  EXPECT_FALSE(Engine().settings->HasKey("Stars_0"));
  EXPECT_EQ(Game::CLevels::CurrentLevel(), 0);
  EXPECT_EQ(Game::CLevels::HighestLevel(), 0);
}

}  // namespace
}  // namespace play_test
