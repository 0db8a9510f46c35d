// Every shot ends its resolution: on the levels with swap, poison and drip bubbles, lines of
// shots (and swaps) drawn at random are played to the level's end. Each shot must land, and a
// few seconds of game time later the crossbow must be ready again or the level decided.
#include "play_fixture.h"

#include <iomanip>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "game/launcher/crossbow.h"
#include "game/play/messages.h"

namespace play_test {
namespace {

// Game seconds a shot may fly: a weak pull along the wall climbs slowly, but it climbs.
constexpr double kFlightSeconds = 60.0;
// Game seconds from the landing to a reload, or to the level's decision (the lost banner
// comes 2 s after the last gems).
constexpr double kResolveSeconds = 8.0;

struct SLineCase {
  std::int32_t nLevel;  // index: 70 is level 71
  std::uint64_t nSeed;
  // Shots at tension 0.8 played first, at these angles; the rest of the line is random.
  std::vector<float> rAngles = {};
};

void PrintTo(const SLineCase& c, std::ostream* rOut) { *rOut << "level " << c.nLevel + 1 << ", seed " << c.nSeed; }

std::string LineName(const ::testing::TestParamInfo<SLineCase>& sInfo) {
  return "Level" + std::to_string(sInfo.param.nLevel + 1) + "Seed" + std::to_string(sInfo.param.nSeed) +
         (sInfo.param.rAngles.empty() ? "" : "Kept");
}

class ResolveTest : public PlayTest, public ::testing::WithParamInterface<SLineCase> {
 protected:
  std::string State() { return Grid() != nullptr ? App::CReport::PlayState(*Grid()) : "no grid"; }

  // The level has been decided: won, or lost with its dialog up.
  bool Decided() {
    Game::CGrid* rGrid = Grid();
    return rGrid != nullptr &&
           (rGrid->IsLevelWon() || (rGrid->MessageLost != nullptr && rGrid->MessageLost->Object().ActiveInHierarchy()));
  }

  // Runs frames while fnGoOn holds, for at most fSeconds of game time; false if it still does.
  template <typename F>
  bool RunWhile(F fnGoOn, double fSeconds) {
    const double fEnd = Engine().time.UnscaledNow() + fSeconds;
    while (fnGoOn()) {
      if (Engine().time.UnscaledNow() >= fEnd) return false;
      platform->RunFrame();
    }
    return true;
  }
};

TEST_P(ResolveTest, EveryShotOfTheLineResolves) {
  Engine().SeedRandom(GetParam().nSeed);
  StartLevel(GetParam().nLevel);
  ASSERT_EQ(Play("until ready\n"), "script");
  // The line's own stream: the game's streams stay the game's.
  engine::Random sLine(GetParam().nSeed * 7919u + 1u);
  for (std::size_t nShot = 1;; ++nShot) {
    std::ostringstream sShot;
    sShot << std::fixed << std::setprecision(1);
    if (nShot <= GetParam().rAngles.size()) {
      sShot << "shoot " << GetParam().rAngles[nShot - 1] << " 0.8\n";
    } else {
      if (sLine.Value() < 0.25f) sShot << "tap Squirrel\n";
      sShot << "shoot " << sLine.Range(-85.0f, 85.0f) << " " << sLine.Range(0.3f, 0.8f) << "\n";
    }
    SCOPED_TRACE("shot " + std::to_string(nShot) + ": " + sShot.str());
    ASSERT_EQ(Play(sShot.str()), "script");
    platform->RunFrame();  // the release
    ASSERT_TRUE(RunWhile([&] { return State() == "flying"; }, kFlightSeconds)) << "still flying";
    // The crossbow looks ready a frame before the resolution's last steps; ready twice is ready.
    std::int32_t nReady = 0;
    const bool bResolved = RunWhile(
        [&] {
          nReady = App::CScriptRunner::Holds(App::SCommand::READY, "") ? nReady + 1 : 0;
          return nReady < 2 && !Decided();
        },
        kResolveSeconds);
    ASSERT_TRUE(bResolved) << "still " << State() << " " << kResolveSeconds << " s after landing";
    if (Decided()) break;
  }
}

// The levels that bring in the swap, poison and drip bubbles, and later ones that mix them;
// first a line kept because the shooter in the bow had been landed by a falling bubble.
INSTANTIATE_TEST_SUITE_P(Play, ResolveTest,
                         ::testing::Values(SLineCase{70, 1070, {-80, -48, 40, -68, -44, 84}}, SLineCase{70, 1},
                                           SLineCase{70, 2}, SLineCase{72, 1}, SLineCase{72, 2}, SLineCase{80, 1},
                                           SLineCase{80, 2}, SLineCase{90, 1}, SLineCase{90, 2}, SLineCase{97, 1},
                                           SLineCase{97, 2}, SLineCase{99, 1}, SLineCase{99, 2}),
                         LineName);

}  // namespace
}  // namespace play_test
