// The seeded random source: reproducible, and its ranges are what they say.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/random.h"

namespace {

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  engine::Random a(1234);
  engine::Random b(1234);
  engine::Random c(1235);
  std::vector<std::uint64_t> sa, sb, sc;
  for (int i = 0; i < 100; ++i) {
    sa.push_back(a.Next());
    sb.push_back(b.Next());
    sc.push_back(c.Next());
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
  a.Seed(1234);
  EXPECT_EQ(a.Next(), sa[0]);
  engine::Random zero(0);
  EXPECT_NE(zero.Next(), zero.Next()) << "seed 0 still gives a working state";
}

TEST(RandomTest, MatchesTheReferenceGenerator) {
  // xoshiro256** seeded through splitmix64, as computed by an independent implementation:
  // levels and scripted runs are reproduced from seeds, so the sequence must never drift.
  engine::Random r(42);
  EXPECT_EQ(r.Next(), 0x15780b2e0c2ec716ull);
  EXPECT_EQ(r.Next(), 0x6104d9866d113a7eull);
  EXPECT_EQ(r.Next(), 0xae17533239e499a1ull);
}

TEST(RandomTest, IntegerRangeExcludesItsTopAndCoversTheRestEvenly) {
  engine::Random r(99);
  std::map<int, int> counts;
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) counts[r.Range(-2, 4)]++;
  ASSERT_EQ(counts.size(), 6u);
  EXPECT_EQ(counts.begin()->first, -2);
  EXPECT_EQ(counts.rbegin()->first, 3);
  for (const auto& [value, count] : counts) EXPECT_NEAR(count, draws / 6, draws / 60) << value;

  struct Case {
    int a, b, expected;
  };
  for (const Case c : {Case{5, 5, 5}, Case{5, 1, 5}, Case{7, 8, 7}}) EXPECT_EQ(r.Range(c.a, c.b), c.expected);
  // The widest range does not overflow.
  for (int i = 0; i < 1000; ++i) {
    const int v = r.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(v, INT32_MAX);
  }
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
  engine::Random r(5);
  float lowest = 1.0f;
  float highest = 0.0f;
  for (int i = 0; i < 100000; ++i) {
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    const float w = r.Range(-1.5f, 2.5f);
    ASSERT_GE(w, -1.5f);
    ASSERT_LE(w, 2.5f);
  }
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
  EXPECT_FLOAT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

}  // namespace
