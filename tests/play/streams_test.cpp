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

}  // namespace
}  // namespace play_test
