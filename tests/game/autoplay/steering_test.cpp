#include "game/autoplay/steering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace game {
namespace {

constexpr float kRun = 4.5f;  // the character's full speed

// The character at the origin wants to walk +z; zombies stand round it.
TEST(AutoPlayerSteering, KeepsRoomFromZombiesWhileLeadingOn) {
  const eng::Vec3 forward{0, 0, 1};
  struct Case {
    const char* what;
    std::vector<Zombie> zombies;
    SteerIntent intent;
    bool blast;
    // Signs the direction must have (0: no demand).
    int x, z;
  };
  const Case cases[] = {
      {"nobody near", {}, SteerIntent::Walk, false, 0, 1},
      {"far ahead, slow", {{{0, 0, 12}, 1.5f}}, SteerIntent::Walk, false, 0, 1},
      // One a little left of the way ahead is passed on the right, and the
      // other way round.
      {"ahead, left", {{{-0.5f, 0, 4}, 2}}, SteerIntent::GiveWay, false, 1, 0},
      {"ahead, right", {{{0.5f, 0, 4}, 2}}, SteerIntent::GiveWay, false, -1, 0},
      // A fast one closing in head on: away from it, out of its reach.
      {"close ahead, fast", {{{0, 0, 2}, 4.5f}}, SteerIntent::BackOff, false, 0, -1},
      {"touching distance", {{{0, 0, 1.1f}, 3}}, SteerIntent::BackOff, true, 0, -1},
      // Behind and slower: the walk goes on.
      {"behind, slow", {{{0, 0, -2}, 2}}, SteerIntent::Walk, false, 0, 1},
  };
  for (const Case& c : cases) {
    const SteerResult r = SteerAmong({}, forward, kRun, c.zombies);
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
  // A row of them ahead and one behind: out to the side, where the room is.
  const std::vector<Zombie> boxed{{{-1, 0, 3}, 3}, {{0, 0, 3}, 3}, {{1, 0, 3}, 3}, {{0, 0, -3}, 3}};
  const SteerResult side = SteerAmong({}, forward, kRun, boxed);
  EXPECT_GT(std::fabs(side.direction.x), 0.7f) << side.direction.x << "," << side.direction.z;
}

TEST(AutoPlayerSteering, StandsWhenSafeWithNowhereToGoAndKeepsOutOfWalls) {
  const SteerResult r = SteerAmong({1, 0, 1}, {}, kRun, {});
  EXPECT_EQ(r.intent, SteerIntent::Hold);
  EXPECT_EQ(r.speed, 0);
  EXPECT_EQ(r.direction, eng::Vec3{});
  EXPECT_TRUE(std::isinf(r.nearest));
  // With nowhere to go a zombie closing in still moves the character off.
  const std::vector<Zombie> coming{{{1, 0, 3}, 3}};
  const SteerResult off = SteerAmong({1, 0, 1}, {}, kRun, coming);
  EXPECT_EQ(off.intent, SteerIntent::BackOff);
  EXPECT_LT(off.direction.z, 0);
  // A wall along z = 1.5: the way ahead is closed, the route's way is kept
  // as far as the wall allows.
  const auto wall = [](eng::Vec3, eng::Vec3 to) { return to.z < 1.5f; };
  const SteerResult walled = SteerAmong({}, {0, 0, 1}, kRun, {}, {}, wall);
  EXPECT_LT(1.2f * walled.direction.z, 1.5f);
  EXPECT_GT(walled.direction.z, 0.5f) << "it should slide along the wall, not turn back";
}

}  // namespace
}  // namespace game
