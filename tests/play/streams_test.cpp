// The two random streams: whatever the effects draw, the same seed and the same shots give
// the same game.
#include "play_fixture.h"

namespace play_test {
namespace {

struct SStreamCase {
  const char* szName;
  std::int32_t nLevel;
  std::uint64_t nSeed;
};

void PrintTo(const SStreamCase& s, std::ostream* rOut) { *rOut << s.szName; }

class StreamsTest : public PlayTest, public ::testing::WithParamInterface<SStreamCase> {
 protected:
  // The report lines of a few shots and a swap, with nCosmeticDraws drawn from the cosmetic
  // stream before every shot (as busier effects would).
  std::vector<nlohmann::json> PlayWithEffects(std::int32_t nCosmeticDraws) {
    MakePlatform({540, 960});
    Engine().SeedRandom(GetParam().nSeed);
    StartLevel(GetParam().nLevel);
    std::vector<nlohmann::json> rAll;
    const char* const szShots[] = {"shoot -30 0.8", "shoot 12 0.8", "tap Squirrel\nshoot 40 0.8",
                                   "shoot -8 0.8",  "shoot 60 0.8", "shoot -52 0.8"};
    for (const char* szShot : szShots) {
      for (std::int32_t n = 0; n < nCosmeticDraws; ++n) Engine().cosmeticRandom.Next();
      EXPECT_EQ(Play(std::string("until ready 30\n") + szShot + "\nuntil ready 30\nreport\n"), "script");
      rAll.insert(rAll.end(), lines.begin(), lines.end());
    }
    return rAll;
  }
};

TEST_P(StreamsTest, CosmeticDrawsLeaveThePlayAlone) {
  const std::vector<nlohmann::json> rQuiet = PlayWithEffects(0);
  const std::vector<nlohmann::json> rBusy = PlayWithEffects(997);
  ASSERT_EQ(rQuiet.size(), rBusy.size());
  for (std::size_t n = 0; n < rQuiet.size(); ++n) EXPECT_EQ(rQuiet[n], rBusy[n]) << "report line " << n;
  // The shots were taken: the colours the squirrel loaded are in every line.
  ASSERT_FALSE(rQuiet.empty());
  EXPECT_TRUE(rQuiet.front().contains("shooterColour"));
}

INSTANTIATE_TEST_SUITE_P(Play, StreamsTest,
                         ::testing::Values(SStreamCase{"LevelOneSeedThree", 0, 3},
                                           SStreamCase{"LevelTwelveSeedNine", 11, 9}),
                         [](const ::testing::TestParamInfo<SStreamCase>& sInfo) {
                           return std::string(sInfo.param.szName);
                         });

// --- A level's game is its own --------------------------------------------------------------

// The strong solver's winning line for level 1 with seed 1, as it reported it.
constexpr const char* kLevelOneSeedOne =
    "until ready 60\nshoot -70.62 0.80\nuntil ready 60\ntap Squirrel\nshoot -73.62 0.80\n"
    "until ready 60\ntap Squirrel\nshoot 4.50 0.80\nuntil ready 60\nshoot -75.25 0.80\n"
    "until ready 60\nshoot -73.62 0.80\nuntil won 60\nuntil dialog MessageWon 60\nreport\n";

// How the level was reached before the line is played; nothing of it may change the game.
struct SEntryCase {
  const char* szName;
  void (*fnEnter)(class EntryTest& rTest);
};

void PrintTo(const SEntryCase& s, std::ostream* rOut) { *rOut << s.szName; }

class EntryTest : public PlayTest, public ::testing::WithParamInterface<SEntryCase> {
 public:
  void LoadScene(const char* szName) {
    ASSERT_TRUE(Engine().scenes.Load(szName));
    platform->RunFrame();
    platform->RunFrame();
  }
  void EnterDirectly() { StartLevel(0); }
  // The map first, then its level dialog's Play, as a player goes.
  void EnterFromTheMap() {
    Game::CLevels::SetCurrentLevel(0);
    LoadScene("Map");
    ASSERT_EQ(Play("until scene Map 10\nwait 1\ntap Level 0\nuntil dialog MessagePlay 10\ntap Play\n"
                   "until scene Game 10\n"),
              "script");
  }
  // A few shots of another level (its draws, its routines), then this one.
  void EnterAfterAnotherLevel() {
    StartLevel(1);
    ASSERT_EQ(Play("until ready\nshoot 20 0.8\nuntil ready\ntap Squirrel\nshoot -35 0.6\nwait 0.4\n"), "script");
    StartLevel(0);
  }

  // Score, star points and stars at the won dialog.
  std::vector<nlohmann::json> PlayTheLine() {
    EXPECT_EQ(Play(kLevelOneSeedOne), "script");
    std::vector<nlohmann::json> rResult;
    for (const char* szField : {"score", "starsCounter", "stars", "bubbles", "state"}) {
      rResult.push_back(lines.empty() ? nlohmann::json() : lines.back()[szField]);
    }
    return rResult;
  }
};

TEST_P(EntryTest, TheLineScoresAsWhenTheLevelIsStartedDirectly) {
  Engine().SeedRandom(1);
  EnterDirectly();
  const std::vector<nlohmann::json> rDirect = PlayTheLine();
  ASSERT_EQ(rDirect.back(), "result");

  MakePlatform({540, 960});
  Engine().SeedRandom(1);
  GetParam().fnEnter(*this);
  ASSERT_EQ(Grid() != nullptr ? Grid()->Object().GetScene().Name() : "", "Game");
  EXPECT_EQ(PlayTheLine(), rDirect);
}

INSTANTIATE_TEST_SUITE_P(
    Play, EntryTest,
    ::testing::Values(SEntryCase{"FromTheMap", [](EntryTest& rTest) { rTest.EnterFromTheMap(); }},
                      SEntryCase{"AfterAnotherLevel", [](EntryTest& rTest) { rTest.EnterAfterAnotherLevel(); }}),
    [](const ::testing::TestParamInfo<SEntryCase>& sInfo) { return std::string(sInfo.param.szName); });

}  // namespace
}  // namespace play_test
