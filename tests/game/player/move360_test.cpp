#include "game/player/move360.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/json_record.h"
#include "game/core/event_manager.h"
#include "tests/game/player/character_fixture.h"

namespace game {
namespace {

using testing_support::CharacterWorld;

void Raise(const char* name) { EventManager::instance().InvokeEvent(name); }
void Pan(eng::Vec2 offset) { EventManager::instance().InvokeEvent("Panning", eng::ToJson(offset)); }

// A root with Move360 walking a floating body (no gravity, nothing to hit).
class Move360Test : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::World& w = cw.world();
    w.BeginConstruction();
    eng::Entity& root = w.CreateEntity("Character");
    mover = &root.AddComponent<Move360>();
    eng::Entity& body = w.CreateEntity("Body", &root.transform());
    rb = &body.AddComponent<eng::Rigidbody>();
    rb->useGravity = false;
    rb->constraints = eng::kFreezeRotation;
    auto& shape = body.AddComponent<eng::CapsuleCollider>();
    shape.radius = 0.35f;
    shape.height = 1.9f;
    shape.center = {0, 0.95f, 0};
    animator = &root.AddComponent<eng::Animator>();
    animator->parameters.push_back({"InputY", eng::Animator::ParameterType::Float, 0});
    mover->playerRotation = &body.transform();
    mover->rb = rb;
    mover->speed = 4;
    mover->rotationSpeed = 10;
    w.EndConstruction();
    cw.Frames(1);
  }
  eng::Transform& Body() { return rb->transform(); }

  CharacterWorld cw;
  Move360* mover = nullptr;
  eng::Rigidbody* rb = nullptr;
  eng::Animator* animator = nullptr;
};

TEST_F(Move360Test, SpeedFollowsTheDragBeyondADeadZone) {
  Raise("InitStage");
  Raise("Touching");
  struct Case {
    float pixels;
    float inputY;
    float speed;  // units per second
  };
  const Case cases[] = {
      {16.0f, 0.0f, 0.0f},                   // |s| 0.24: stands
      {17.0f, 0.75f, 0.255f * 0.75f * 4},    // just past it: the slowest walk
      {50.0f, 0.75f, 0.75f * 0.75f * 4},
      {66.7f, 1.0f, 3.0f},                   // full deflection: speed x 0.75
      {300.0f, 1.0f, 3.0f},
  };
  for (const Case& c : cases) {
    Pan({0, c.pixels});
    EXPECT_NEAR(animator->GetFloat("InputY"), c.inputY, 1e-3f) << c.pixels;
    EXPECT_NEAR(mover->velocity.magnitude(), c.speed, 1e-3f) << c.pixels;
    EXPECT_NEAR(mover->velocity.x, 0, 1e-6f) << c.pixels;
  }
  EventManager::instance().InvokeEvent("EndSwipe", eng::ToJson(eng::Vec2{0, 300}));
  EXPECT_EQ(animator->GetFloat("InputY"), 0);
}

TEST_F(Move360Test, NothingMovesBeforeAStageOrAfterTheGoal) {
  Raise("Touching");
  Pan({100, 0});
  cw.Frames(10);
  EXPECT_EQ(mover->velocity, eng::Vec3{});
  EXPECT_EQ(Body().position(), eng::Vec3{});
  Raise("InitStage");
  Pan({100, 0});
  cw.Frames(10);
  const eng::Vec3 reached = Body().position();
  EXPECT_GT(reached.x, 0.1f);
  Raise("PlayerOnGoal");
  Pan({100, 0});
  cw.Frames(10);
  EXPECT_EQ(Body().position(), reached);
}

TEST_F(Move360Test, AimingKeepsTheFacingWhileTheBodyWalks) {
  Raise("InitStage");
  Raise("Touching");
  mover->canRotate = false;
  for (int i = 0; i < 30; ++i) {
    Pan({100, 0});
    cw.Frames(1);
  }
  EXPECT_GT(Body().position().x, 1.0f);
  EXPECT_NEAR(eng::Angle(Body().forward(), eng::Vec3::forward()), 0, 1e-3f);
  mover->canRotate = true;
  for (int i = 0; i < 60; ++i) {
    Pan({100, 0});
    cw.Frames(1);
  }
  EXPECT_NEAR(eng::Angle(Body().forward(), eng::Vec3::right()), 0, 1.0f);
}

TEST_F(Move360Test, ASlowFrameMovesTheBodyOnceWhateverItsPhysicsSteps) {
  Raise("InitStage");
  Raise("Touching");
  Pan({0, 100});
  cw.Frames(1);
  const eng::Vec3 before = Body().position();
  cw.Frames(1, 0.1f);  // five physics steps
  EXPECT_NEAR((Body().position() - before).z, 3.0f * 0.02f, 1e-4f);
  Raise("EndTouching");
  EXPECT_EQ(mover->velocity, eng::Vec3{});
}

TEST_F(Move360Test, AWallStopsTheBodyAndARelocationIsNotUndone) {
  eng::Entity& wall = cw.world().CreateEntity("Wall");
  wall.transform().SetPosition({0, 1, 3});
  wall.AddComponent<eng::BoxCollider>().size = {6, 2, 1};
  Raise("InitStage");
  Raise("Touching");
  for (int i = 0; i < 120; ++i) {  // 2 s at 3 units a second: far past the wall
    Pan({0, 100});
    cw.Frames(1);
  }
  EXPECT_NEAR(Body().position().z, 3 - 0.5f - 0.35f, 0.1f) << "against the wall's near face";

  // Placed elsewhere between two frames, it walks on from there.
  Body().SetPosition({10, 0, -10});
  Pan({0, 100});
  cw.Frames(1);
  EXPECT_NEAR(Body().position().x, 10, 1e-3f);
  EXPECT_NEAR(Body().position().z, -10, 0.1f);
}

// A push (the pet running into the character, a zombie's shove) leaves a
// velocity in the simulation; nothing else in the floating body's world
// would ever take it away.
TEST_F(Move360Test, APushDoesNotCarryTheBodyOn) {
  Raise("InitStage");
  rb->SetVelocity({0, 0, 7});
  cw.Seconds(1);
  EXPECT_NEAR(Body().position().z, 0, 0.2f) << "the finger is up: the body stays";

  Raise("Touching");
  rb->SetVelocity({0, 0, 7});
  for (int i = 0; i < 60; ++i) {  // 1 s walking back at 3 units a second
    Pan({0, -100});
    cw.Frames(1);
  }
  EXPECT_NEAR(Body().position().z, -3, 0.3f) << "the body goes where the finger says";
}

// The ground (layer 11) ends at x = 5 and z = 5; there is no wall.
TEST_F(Move360Test, TheGroundsEdgeHoldsTheBodyWhichSlidesAlongIt) {
  eng::Entity& ground = cw.world().CreateEntity("Ground");
  ground.SetLayer(11);
  ground.transform().SetPosition({0, -0.55f, 0});
  ground.AddComponent<eng::BoxCollider>().size = {10, 1, 10};
  rb->constraints = eng::kFreezeRotation | eng::kFreezePositionY;
  Raise("InitStage");
  Raise("Touching");
  struct Case {
    const char* what;
    eng::Vec2 drag;
    eng::Vec3 from, to;  // to within 0.1 units
  };
  const Case cases[] = {
      {"straight off the edge", {0, 100}, {0, 0, 0}, {0, 0, 5}},
      // 2 units to the edge at 2.12 a second, then 2.06 s along it.
      {"slanting off the edge", {100, 100}, {-3, 0, 3}, {3.36f, 0, 5}},
      {"into the corner", {100, 100}, {4, 0, 4}, {5, 0, 5}},
      {"off the other side", {-100, 0}, {0, 0, 0}, {-5, 0, 0}},
  };
  for (const Case& c : cases) {
    Body().SetPosition(c.from);
    cw.Frames(1);
    for (int i = 0; i < 180; ++i) {  // 3 s at 3 units a second
      Pan(c.drag);
      cw.Frames(1);
    }
    const eng::Vec3 at = Body().position();
    EXPECT_LE(std::abs(at.x), 5.01f) << c.what;
    EXPECT_LE(std::abs(at.z), 5.01f) << c.what;
    EXPECT_NEAR(at.x, c.to.x, 0.12f) << c.what;
    EXPECT_NEAR(at.z, c.to.z, 0.12f) << c.what;
  }
}

}  // namespace
}  // namespace game
