/*
 * Feeds mouse buttons, positions and wheel values to the world's input and checks how
 * CameraNavigation moves a separate rig entity: the wheel changes its height, a middle drag its x
 * and z. NavRig::Frame sets the input first and ticks after, so a call is one frame of use. The
 * pan step depends on the height, which is why the pan tests spend a first frame settling it.
 */
#include <gtest/gtest.h>

#include "engine/core/world_api.h"
#include "engine/platform/input.h"
#include "game/camera/camera_navigation.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kMiddle = 2;

struct NavRig {
  eng::World world;
  eng::Entity& rig = world.CreateEntity("Rig");
  game::CameraNavigation& nav = Add();

  game::CameraNavigation& Add() {
    auto& n = world.CreateEntity("Navigation").AddComponent<game::CameraNavigation>();
    n.target = &rig;
    return n;
  }
  // One frame with the middle button and the mouse as given.
  void Frame(bool middle, eng::Vec2 mouse, float scroll = 0) {
    eng::Input& input = world.input();
    input.SetMouseButton(kMiddle, middle);
    input.SetMousePosition(mouse);
    input.SetAxis("Mouse ScrollWheel", scroll);
    world.Tick(kFrame);
  }
  eng::Vec3 RigAt() const { return rig.transform().position(); }
};

TEST(CameraNavigationTest, StartingHeightIsClampedAndTheWheelMovesWithinMinAndMax) {
  struct Case {
    float distance;  // configured
    float scroll;    // on the first frame
    float height;
  };
  // The wheel acts on the clamped starting height: 20 + 100 × 0.05 = 25, while -1000 would reach
  // 70 and stops at 30, and 1000 would reach -30 and stops at 5.
  const Case cases[] = {
      {0, 0, 20},      // below defaultScroll: starts at 20
      {25, 0, 25},     {90, 0, 30},
      {20, -100, 25},  // scrolling back raises by 0.05 per unit
      {20, -1000, 30}, {20, 1000, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    SCOPED_TRACE(c.scroll);
    NavRig r;
    r.nav.distance = c.distance;
    r.Frame(false, {}, c.scroll);
    EXPECT_FLOAT_EQ(r.nav.distance, c.height);
    EXPECT_FLOAT_EQ(r.RigAt().y, c.height);
    EXPECT_FLOAT_EQ(r.nav.mouseSensitivity, c.height * 0.01f);
  }
}

TEST(CameraNavigationTest, MiddleDragPansAgainstTheMouseAndTheReleaseFrameStillPans) {
  NavRig r;
  r.Frame(false, {100, 100});  // height 20, sensitivity 0.2: 0.1 units per pixel
  r.Frame(true, {100, 100});   // press: nothing moves yet
  EXPECT_FLOAT_EQ(r.RigAt().x, 0);
  r.Frame(true, {110, 130});
  EXPECT_FLOAT_EQ(r.RigAt().x, -1);
  EXPECT_FLOAT_EQ(r.RigAt().z, -3);
  // The mouse moved another 20 pixels before the release, worth 2 units, so x goes from -1 to -3.
  r.Frame(false, {130, 130});  // release
  EXPECT_FALSE(r.nav.screenPanning);
  EXPECT_FLOAT_EQ(r.RigAt().x, -3);
  // A large jump with no button held must leave the rig alone.
  r.Frame(false, {500, 500});
  EXPECT_FLOAT_EQ(r.RigAt().x, -3);
  EXPECT_FLOAT_EQ(r.RigAt().z, -3);
}

TEST(CameraNavigationTest, PanningStopsAtMaxDistance) {
  NavRig r;
  r.Frame(false, {0, 0});
  r.Frame(true, {0, 0});
  // At 0.1 units per pixel this drag is worth 500 units on both axes; the limit holds them at 20.
  r.Frame(true, {-5000, 5000});
  EXPECT_FLOAT_EQ(r.RigAt().x, 20);
  EXPECT_FLOAT_EQ(r.RigAt().z, -20);
}

}  // namespace
