// The two simpler movers: the keyboard/gamepad locomotion and the one-axis
// pusher of the start control.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/input.h"
#include "game/core/event_manager.h"
#include "game/player/character_locomotion.h"
#include "game/player/move_forward.h"
#include "tests/game/player/character_fixture.h"

namespace game {
namespace {

using testing_support::CharacterWorld;

// With no gravity and no turning by physics, nothing but the mover under test changes the body's
// velocity, so the tests can compare velocities exactly.
eng::Rigidbody& FloatingBody(eng::Entity& e) {
  auto& rb = e.AddComponent<eng::Rigidbody>();
  rb.useGravity = false;
  rb.constraints = eng::kFreezeRotation;
  return rb;
}

// The velocity is each axis times 10: 1 gives 10 along x and -0.5 gives -5 along z. The animator
// parameters take the raw axis values.
TEST(CharacterLocomotionTest, TheAxesSetTheVelocityTheWalkParametersAndTheFacing) {
  CharacterWorld cw;
  eng::World& w = cw.world();
  w.BeginConstruction();
  eng::Entity& e = w.CreateEntity("Walker");
  eng::Rigidbody& rb = FloatingBody(e);
  auto& animator = e.AddComponent<eng::Animator>();
  animator.parameters = {{"InputX", eng::Animator::ParameterType::Float, 0},
                         {"InputY", eng::Animator::ParameterType::Float, 0}};
  e.AddComponent<CharacterLocomotion>();
  w.EndConstruction();
  w.input().SetAxis("Horizontal", 1);
  w.input().SetAxis("Vertical", -0.5f);
  cw.Frames(2);
  EXPECT_EQ(rb.velocity(), (eng::Vec3{10, 0, -5}));
  EXPECT_EQ(animator.GetFloat("InputX"), 1.0f);
  EXPECT_EQ(animator.GetFloat("InputY"), -0.5f);
  // The facing turns over time rather than at once, so it gets two seconds to come within a degree
  // of the walking direction.
  cw.Seconds(2);
  EXPECT_NEAR(eng::Angle(e.transform().forward(), eng::Vec3{1, 0, -0.5f}), 0, 1.0f);
}

TEST(MoveForwardTest, PushesAlongItsAxisWhileTheStartControlIsHeldInAStage) {
  CharacterWorld cw;
  eng::World& w = cw.world();
  w.BeginConstruction();
  eng::Entity& e = w.CreateEntity("Cart");
  eng::Rigidbody& rb = FloatingBody(e);
  auto& mover = e.AddComponent<MoveForward>();
  mover.axis = MoveForward::Axis::Z;
  mover.speed = 3;
  w.EndConstruction();
  cw.Frames(1);
  EventManager& bus = EventManager::instance();
  // The control is pressed before any stage begins. It is not pressed again after InitStage, yet
  // the cart then moves, so the mover has to remember the hold and need both conditions.
  bus.InvokeEvent("InitTouch");
  cw.Frames(1);
  EXPECT_EQ(rb.velocity(), eng::Vec3{}) << "no stage yet";
  bus.InvokeEvent("InitStage");
  cw.Frames(1);
  EXPECT_EQ(rb.velocity(), (eng::Vec3{0, 0, 3}));
  bus.InvokeEvent("EndTouch");
  // A velocity of 1 differs from both the mover's 3 and a stop at 0, so either kind of write after
  // the release would show.
  rb.SetVelocity({0, 0, 1});
  cw.Frames(1);
  EXPECT_EQ(rb.velocity(), (eng::Vec3{0, 0, 1})) << "released, it writes no velocity";
}

}  // namespace
}  // namespace game
