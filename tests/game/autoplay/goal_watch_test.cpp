#include "game/autoplay/goal_watch.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// Frames of 10 and a progress of 1 unit: the frames at which the watch
// fires over a walk given as one distance per frame.
std::vector<int> Fired(const std::vector<float>& distances) {
  GoalWatch watch(10, 1);
  std::vector<int> fired;
  for (size_t f = 0; f < distances.size(); ++f)
    if (watch.Update(static_cast<int>(f), distances[f])) fired.push_back(static_cast<int>(f));
  return fired;
}

std::vector<float> Walk(float from, float perFrame, int frames) {
  std::vector<float> d;
  for (int i = 0; i < frames; ++i) d.push_back(from + perFrame * static_cast<float>(i));
  return d;
}

TEST(AutoPlayerGoalWatch, FiresOnlyWhenTheGoalGetsNoNearer) {
  struct Case {
    const char* what;
    std::vector<float> distances;
    std::vector<int> fired;
  };
  const Case cases[] = {
      {"walking to it", Walk(50, -0.2f, 40), {}},
      {"standing", Walk(20, 0, 25), {10, 20}},
      {"carried away", Walk(20, 0.3f, 25), {10, 20}},
      // Nearer, but by less than the progress asked in the time given.
      {"creeping", Walk(20, -0.05f, 25), {10, 20}},
  };
  for (const Case& c : cases) EXPECT_EQ(Fired(c.distances), c.fired) << c.what;

  // A new walk starts from its first distance.
  GoalWatch watch(10, 1);
  for (int f = 0; f < 9; ++f) EXPECT_FALSE(watch.Update(f, 20));
  watch.Reset();
  for (int f = 9; f < 18; ++f) EXPECT_FALSE(watch.Update(f, 20));
  EXPECT_TRUE(watch.Update(19, 20));
}

}  // namespace
}  // namespace game
