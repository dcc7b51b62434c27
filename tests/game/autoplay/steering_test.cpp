#include "game/autoplay/steering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace game {
namespace {

// The character at the origin wants to walk +z; zombies stand round it.
TEST(AutoPlayerSteering, GivesWayBacksOffAndBlastsByDistance) {
  const eng::Vec3 forward{0, 0, 1};
  struct Case {
    const char* what;
    std::vector<eng::Vec3> enemies;
    SteerIntent intent;
    bool blast;
    // Signs the direction must have (0: no demand).
    int x, z;
  };
  const Case cases[] = {
      {"nobody near", {}, SteerIntent::Walk, false, 0, 1},
      {"far ahead", {{0, 0, 6}}, SteerIntent::Walk, false, 0, 1},
      // A zombie a little left of the way ahead is passed on the right.
      {"ahead, left", {{-0.5f, 0, 3.5f}}, SteerIntent::GiveWay, false, 1, 0},
      {"ahead, right", {{0.5f, 0, 3.5f}}, SteerIntent::GiveWay, false, -1, 0},
      // Behind: the walk goes on, a little faster away from it.
      {"behind", {{0, 0, -3.5f}}, SteerIntent::GiveWay, false, 0, 1},
      {"close ahead", {{0, 0, 2}}, SteerIntent::BackOff, false, 0, -1},
      {"close on the right", {{2, 0, 0}}, SteerIntent::BackOff, false, -1, 0},
      {"touching distance", {{0, 0, 1.2f}}, SteerIntent::BackOff, true, 0, -1},
      // Away from the nearest, behind, even with another farther ahead.
      {"two", {{0, 0, -1.5f}, {0, 0, 4}}, SteerIntent::BackOff, true, 0, 1},
  };
  for (const Case& c : cases) {
    const SteerResult r = SteerAmong({}, forward, c.enemies);
    EXPECT_EQ(r.intent, c.intent) << c.what;
    EXPECT_EQ(r.blast, c.blast) << c.what;
    EXPECT_NEAR(r.direction.magnitude(), 1, 1e-4f) << c.what;
    EXPECT_EQ(r.direction.y, 0) << c.what;
    EXPECT_EQ(r.speed, 1) << c.what;
    if (c.x) {
      EXPECT_GT(r.direction.x * static_cast<float>(c.x), 0.1f) << c.what;
    }
    if (c.z) {
      EXPECT_GT(r.direction.z * static_cast<float>(c.z), 0.1f) << c.what;
    }
  }
}

TEST(AutoPlayerSteering, StandsWhenThereIsNowhereToGo) {
  const SteerResult r = SteerAmong({1, 0, 1}, {}, {});
  EXPECT_EQ(r.intent, SteerIntent::Hold);
  EXPECT_EQ(r.speed, 0);
  EXPECT_EQ(r.direction, eng::Vec3{});
  EXPECT_TRUE(std::isinf(r.nearest));
  // On top of a zombie with no way to go it still steps off it.
  const std::vector<eng::Vec3> onTop{{1, 0, 1}};
  const SteerResult off = SteerAmong({1, 0, 1}, {}, onTop);
  EXPECT_EQ(off.intent, SteerIntent::BackOff);
  EXPECT_TRUE(off.blast);
  EXPECT_NEAR(off.direction.magnitude(), 1, 1e-4f);
}

}  // namespace
}  // namespace game
