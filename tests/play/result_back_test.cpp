// The back key once a level has ended: it belongs to the result dialog alone. A pause opened
// on the way to that dialog froze it half way in.
#include "play_fixture.h"

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "game/play/dialogs.h"
#include "game/play/messages.h"

namespace play_test {
namespace {

// Three red bubbles in the middle of the top row: one straight shot pops them all.
constexpr const char* kThreeInARow = ". . . . 0 0 0 . . . . ";

struct SEndCase {
  const char* szName;
  bool bWon;
};

void PrintTo(const SEndCase& c, std::ostream* rOut) { *rOut << c.szName; }

class ResultBackTest : public PlayTest, public ::testing::WithParamInterface<SEndCase> {};

TEST_P(ResultBackTest, BackKeyNeverPausesAfterTheEndAndWorksTheResultDialog) {
  Game::CLevels::LevelData()[3] = kThreeInARow;
  StartLevel(3);
  ASSERT_EQ(Play("until ready\n"), "script");
  Game::CGrid* rGrid = Grid();
  // Lost: the loaded shooter is the last one, and a shot to the side pops nothing.
  if (!GetParam().bWon) rGrid->SetShooterTotal(1);
  ASSERT_EQ(Play(GetParam().bWon ? "shoot 0 0.8\n" : "shoot -60 0.8\n"), "script");

  // The key, every tenth of a second from the shot until the result dialog is open.
  engine::Input& rInput = platform->GetInput();
  const Game::CMessagePaused& rPause = *rGrid->MessagePaused;
  const double fShot = Engine().time.UnscaledNow();
  while (!rGrid->IsResultDialogOpen()) {
    ASSERT_LT(Engine().time.UnscaledNow() - fShot, 30.0) << "no result dialog";
    if (rGrid->IsLevelEnded()) rInput.ScriptKeyTap(engine::Key::Back);
    Run(0.1);
    ASSERT_FALSE(rPause.Object().ActiveInHierarchy())
        << "paused " << Engine().time.UnscaledNow() - fShot << " s after the shot";
  }
  EXPECT_EQ(rGrid->IsLevelWon(), GetParam().bWon);
  // On the dialog it works the button that goes to the map.
  rInput.ScriptKeyTap(engine::Key::Back);
  Run(1.0);
  EXPECT_EQ(Engine().scenes.Active().Name(), "Map");
  EXPECT_EQ(Engine().time.Scale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Play, ResultBackTest, ::testing::Values(SEndCase{"Won", true}, SEndCase{"Lost", false}),
                         [](const ::testing::TestParamInfo<SEndCase>& sInfo) {
                           return std::string(sInfo.param.szName);
                         });

}  // namespace
}  // namespace play_test
