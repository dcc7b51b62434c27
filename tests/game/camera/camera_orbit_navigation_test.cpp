/*
 * Simulates mouse drags on a camera with CameraOrbitNavigation and checks the angles, the distance
 * and the target that result. OrbitRig::Frame takes the buttons held and the mouse movement of one
 * frame, then ticks the world. A first frame without buttons lets the component make its own
 * target and take its distance, so the drags start from a known state of five units.
 */
#include <gtest/gtest.h>

#include "engine/core/world_api.h"
#include "engine/math/quaternion.h"
#include "engine/platform/input.h"
#include "game/camera/camera_orbit_navigation.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kLeft = 0, kRight = 1, kMiddle = 2;

struct OrbitRig {
  eng::World world;
  eng::Entity& camera = world.CreateEntity("Main Camera");
  game::CameraOrbitNavigation& orbit = camera.AddComponent<game::CameraOrbitNavigation>();

  void Frame(std::initializer_list<int> held, float mouseX = 0, float mouseY = 0) {
    eng::Input& input = world.input();
    // Buttons keep their state between frames, so they are released first; the list given is then
    // the whole state.
    for (int b : {kLeft, kRight, kMiddle}) input.SetMouseButton(b, false);
    for (int b : held) input.SetMouseButton(b, true);
    input.SetAxis("Mouse X", mouseX);
    input.SetAxis("Mouse Y", mouseY);
    world.Tick(kFrame);
  }
};

void ExpectNear(eng::Vec3 a, eng::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(CameraOrbitNavigationTest, ClampAngleWrapsOnceThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  // One full turn is added below -360 or taken off above 360, then the limits apply: -370 becomes
  // -10, and -800 becomes -440, not -80, as a second turn is not added. 100 is not wrapped, just
  // cut to 80.
  const Case cases[] = {{-370, -80, 80, -10}, {370, -80, 80, 10}, {100, -80, 80, 80},
                        {-100, -80, 80, -80}, {-800, -1000, 1000, -440}, {30, -80, 80, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_FLOAT_EQ(game::CameraOrbitNavigation::ClampAngle(c.angle, c.min, c.max), c.expected);
  }
}

TEST(CameraOrbitNavigationTest, WithoutATargetACamTargetIsMadeFiveUnitsInFront) {
  OrbitRig r;
  // A yaw of 90 degrees turns forward from +z to +x, so five units ahead of x = 1 is x = 6.
  r.camera.transform().SetPositionAndRotation({1, 2, 3}, eng::Quat::Euler(0, 90, 0));
  r.Frame({});
  eng::Transform* target = r.orbit.target.get();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->entity().name(), "Cam Target");
  ExpectNear(target->position(), {6, 2, 3});
  EXPECT_NEAR(r.orbit.distance, 5, 1e-4f);
  EXPECT_NEAR(r.orbit.currentDistance, 5, 1e-4f);
  EXPECT_NEAR(r.orbit.desiredDistance, 5, 1e-4f);
  // Standing still, the camera keeps its place in front of the target.
  for (int i = 0; i < 5; ++i) r.Frame({});
  ExpectNear(r.camera.transform().position(), {1, 2, 3});
}

TEST(CameraOrbitNavigationTest, LeftDragPitchNeverLeavesTheLimits) {
  struct Case {
    float mouseY;
    float pitch;
  };
  for (const Case& c : {Case{50, -80}, Case{-50, 80}}) {
    SCOPED_TRACE(c.mouseY);
    OrbitRig r;
    r.Frame({});
    // The limits are checked after every frame, as a final value of 80 would not show an overshoot
    // on the way.
    for (int i = 0; i < 30; ++i) {
      r.Frame({kLeft}, 1, c.mouseY);
      ASSERT_GE(r.orbit.yDeg, -80);
      ASSERT_LE(r.orbit.yDeg, 80);
    }
    EXPECT_FLOAT_EQ(r.orbit.yDeg, c.pitch);
    EXPECT_GT(r.orbit.xDeg, 0);
  }
}

TEST(CameraOrbitNavigationTest, RightAndLeftHeldTogetherOnlyZoom) {
  OrbitRig r;
  r.Frame({});
  const eng::Quat rotation = r.camera.transform().rotation();
  // The left button alone would turn the camera, so unchanged angles show that the zoom takes
  // precedence.
  r.Frame({kRight, kLeft}, 1, 0);
  EXPECT_EQ(r.orbit.xDeg, 0);
  EXPECT_EQ(r.orbit.yDeg, 0);
  EXPECT_EQ(r.camera.transform().rotation(), rotation);
  // Dragging right moves away, in proportion to the distance.
  EXPECT_NEAR(r.orbit.desiredDistance, 5 * (1 + kFrame * 40 * 0.125f), 1e-4f);
}

TEST(CameraOrbitNavigationTest, MiddleDragMovesTheTargetAgainstTheMouse) {
  OrbitRig r;
  r.Frame({});
  eng::Transform& target = *r.orbit.target;
  // The target starts at (0, 0, 5) and moves 0.3 units per unit of mouse movement, with the sign
  // reversed.
  r.Frame({kMiddle}, 2, 1);
  ExpectNear(target.position(), {-0.6f, -0.3f, 5});
}

}  // namespace
