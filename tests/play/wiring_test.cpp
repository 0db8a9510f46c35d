// The play scene's assembly and its check: every reference a step promises is wired, and one
// left unwired is named after building instead of being skipped in play.
#include <cctype>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "game/grid/grid.h"
#include "game/launcher/crossbow.h"
#include "game/launcher/squirrel.h"
#include "game/pieces/game_manager.h"
#include "game/pieces/husk.h"
#include "game/play/hud.h"
#include "game/play/messages.h"
#include "game/play/play_scene.h"
#include "levels/bubble_kinds.h"
#include "play_fixture.h"

namespace play_test {
namespace {

using Game::CPlayScene;

// The check's error for a scene: empty when it passes.
std::string CheckError(const CPlayScene& rPlay) {
  try {
    rPlay.CheckWiring();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return {};
}

class WiringTest : public PlayTest {
 protected:
  CPlayScene& Play() { return CPlayScene::Of(Engine().scenes.Active()); }
};

TEST_F(WiringTest, TheGameSceneIsBuiltWithEveryReferenceWired) {
  StartLevel(0);
  ASSERT_NE(Grid(), nullptr);
  EXPECT_EQ(Play().Unwired(), std::vector<std::string>{});
  EXPECT_EQ(Play().Grid, Grid());
}

// Each step of the game's build promises its references: one cleared after building is what
// the check names, alone.
struct SUnwired {
  const char* szName;
  std::function<void(CPlayScene&)> fnClear;
};

void PrintTo(const SUnwired& sCase, std::ostream* rOut) { *rOut << sCase.szName; }

class UnwiredTest : public WiringTest, public ::testing::WithParamInterface<SUnwired> {};

TEST_P(UnwiredTest, IsNamedByTheCheck) {
  StartLevel(0);
  ASSERT_EQ(CheckError(Play()), "");
  GetParam().fnClear(Play());
  EXPECT_EQ(Play().Unwired(), std::vector<std::string>{GetParam().szName});
  EXPECT_EQ(CheckError(Play()), std::string(GetParam().szName) + " is not wired");
}

const SUnwired kUnwired[] = {
    {"CGameManager.bubbles[SPIKES]", [](CPlayScene& p) { p.Manager->bubbles[Game::CBubbleKinds::SPIKES] = nullptr; }},
    {"CGameManager.knot", [](CPlayScene& p) { p.Manager->knot = nullptr; }},
    {"CGrid.Crossbow", [](CPlayScene& p) { p.Grid->Crossbow = nullptr; }},
    {"CSquirrel.Grasp", [](CPlayScene& p) { p.Launcher.rSquirrel->Grasp = nullptr; }},
    {"CHusk.Grid", [](CPlayScene& p) { p.Husks.rHusks.back()->Grid = nullptr; }},
    {"CGrid.HiScore", [](CPlayScene& p) { p.Grid->HiScore = nullptr; }},
    {"CGuage.Star3", [](CPlayScene& p) { p.Grid->Guage->Star3 = nullptr; }},
    {"CGrid.MessageReadySetGo", [](CPlayScene& p) { p.Grid->MessageReadySetGo = nullptr; }},
    {"CMessageWon.BigStars[2]", [](CPlayScene& p) { p.Grid->MessageWon->BigStars[2] = nullptr; }},
    {"CGrid.MessagePaused", [](CPlayScene& p) { p.Grid->MessagePaused = nullptr; }},
};

std::string CaseName(const ::testing::TestParamInfo<SUnwired>& sInfo) {
  std::string szName;
  for (const char* c = sInfo.param.szName; *c != '\0'; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) szName += *c;
  }
  return szName;
}

INSTANTIATE_TEST_SUITE_P(Steps, UnwiredTest, ::testing::ValuesIn(kUnwired), CaseName);

// The steps a tool or a test takes alone promise only what they build, and need what they
// wire to.
TEST_F(WiringTest, APartialAssemblyChecksOnlyItsOwnSteps) {
  engine::Scene& rScene = Engine().scenes.Active();
  CPlayScene& rPlay = CPlayScene::Of(rScene);
  EXPECT_THROW(rPlay.AddLauncher(), std::logic_error) << "the launcher without a grid";
  rPlay.AddRegistry().AddGrid(false);
  EXPECT_THROW(rPlay.AddLauncher(), std::logic_error) << "the launcher without the knot template";
  EXPECT_THROW(rPlay.AddHusks(), std::logic_error) << "the husks without a camera";
  rPlay.AddCamera().AddHusks().AddCounters();
  EXPECT_EQ(&CPlayScene::Of(rScene), &rPlay);
  EXPECT_EQ(rPlay.Grid->Crossbow, nullptr);
  EXPECT_EQ(CheckError(rPlay), "");

  rPlay.Grid->Score = nullptr;
  rPlay.Grid->Guage = nullptr;
  EXPECT_EQ(CheckError(rPlay), "CGrid.Score is not wired\nCGrid.Guage is not wired");
}

}  // namespace
}  // namespace play_test
