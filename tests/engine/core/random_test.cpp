/*
 * Checks a seeded random generator by exact sequences, range limits and loose statistics. Each
 * test seeds its own generator with a fixed number, so its draws repeat from run to run and a
 * failure can be reproduced. The sequence and state tests compare whole vectors of raw draws,
 * while the others sample in loops and test bounds, coverage or averages.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace eng {
namespace {

// Advances the caller's generator, so a second call continues where the first stopped.
std::vector<uint32_t> Draw(Random& random, int count) {
  std::vector<uint32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(random.NextU32());
  return out;
}

TEST(Random, SameSeedGivesTheSameSequence) {
  Random a(1234), b(1234), c(1235);
  auto first = Draw(a, 100);
  EXPECT_EQ(first, Draw(b, 100));
  EXPECT_NE(first, Draw(c, 100));
  a.Seed(1234);
  EXPECT_EQ(Draw(a, 100), first);

  // xoshiro128** seeded by splitmix64, as published; recorded replays depend
  // on these exact numbers.
  Random pinned(42);
  EXPECT_EQ(Draw(pinned, 4), (std::vector<uint32_t>{1776835114, 4165204688, 17111135, 2317295270}));
}

TEST(Random, StateRestoresThePositionInTheSequence) {
  Random a(7);
  Draw(a, 10);
  // Taken after 10 draws, so `next` holds draws 11 to 30; `b` starts from another seed and can
  // match only through the restored state.
  Random::State saved = a.state();
  auto next = Draw(a, 20);
  Random b(0);
  b.SetState(saved);
  EXPECT_EQ(Draw(b, 20), next);
  // An all-zero state would stick at zero forever.
  b.SetState({0, 0, 0, 0});
  EXPECT_NE(Draw(b, 8), std::vector<uint32_t>(8, 0));
}

TEST(Random, IntRangeExcludesTheUpperBound) {
  Random random(99);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = random.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  // An empty or reversed range gives its lower bound.
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
  EXPECT_EQ(random.Range(5, 6), 5);
  // This span is 2^32 - 1, too wide for an int, so a signed subtraction would overflow.
  for (int i = 0; i < 1000; ++i) {
    int v = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(Random, IntRangeIsUniform) {
  Random random(5);
  int counts[6] = {};
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) ++counts[random.Range(0, 6)];
  // About 10000 hits per value, give or take 1000.
  for (int c : counts) EXPECT_NEAR(c, draws / 6, draws / 60);
}

TEST(Random, FloatsIncludeBothEnds) {
  Random random(3);
  float lowest = 1, highest = 0;
  double sum = 0;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) {
    float v = random.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    sum += v;
    float r = random.Range(-3.0f, 5.0f);
    ASSERT_GE(r, -3.0f);
    ASSERT_LE(r, 5.0f);
  }
  // Some 20 of the 20000 draws should fall this low.
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
  EXPECT_NEAR(sum / draws, 0.5, 0.01);
  EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, PointsInAndOnTheUnitShapes) {
  Random random(11);
  Vec3 sphereSum{};
  for (int i = 0; i < 2000; ++i) {
    ASSERT_LE(random.insideUnitCircle().sqrMagnitude(), 1.0f);
    ASSERT_LE(random.insideUnitSphere().sqrMagnitude(), 1.0f);
    Vec3 d = random.onUnitSphere();
    ASSERT_NEAR(d.magnitude(), 1.0f, 1e-5f);
    sphereSum += d;
  }
  // No favoured direction.
  EXPECT_LT((sphereSum / 2000.0f).magnitude(), 0.1f);
}

}  // namespace
}  // namespace eng
