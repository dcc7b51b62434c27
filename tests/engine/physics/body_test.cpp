// Bodies under the simulation: falling and resting, frozen axes, kinematic
// bodies pushing, MovePosition into walls, determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_fixture.h"

namespace eng::testing {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, BodiesFallAndRestOnTheGround) {
  Ground();
  Entity& ball = Ball("Ball", {0, 4, 0}, 0.5f);
  Entity& pill = Make("Pill", {3, 3, 0});
  Body(pill).constraints = kFreezeRotation;
  pill.AddComponent<CapsuleCollider>();  // radius 0.5, height 2
  Entity& crate = Make("Crate", {-3, 6, 0});
  Body(crate);
  Box(crate, {1, 2, 1});
  Steps(200);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(pill.transform().position().y, 1.0f, 0.02f);
  EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.02f);
  EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().magnitude(), 0, 0.05f);
  // The transform and the body agree.
  EXPECT_NEAR(pill.GetComponent<Rigidbody>()->position().y, pill.transform().position().y, 1e-5f);
}

}  // namespace
}  // namespace eng::testing
