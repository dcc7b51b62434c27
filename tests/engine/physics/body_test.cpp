// Bodies under the simulation: falling and resting, frozen axes, kinematic
// bodies pushing, MovePosition into walls, determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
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

// Walks its body like a character controller: one MovePosition per step.
class Walker final : public Component {
  ENG_COMPONENT(Walker)

 public:
  Vec3 velocity{};
  std::vector<Vec3> path;  // the body's position after every step
  void FixedUpdate() override {
    auto* rb = GetComponent<Rigidbody>();
    path.push_back(rb->position());
    rb->MovePosition(rb->position() + velocity * world().time().fixedDeltaTime);
  }
};

Entity& Character(PhysicsTest& t, Vec3 at, Vec3 velocity, bool kinematic) {
  Entity& e = t.Make("Character", at);
  auto& rb = e.AddComponent<Rigidbody>();
  rb.isKinematic = kinematic;
  rb.constraints = kFreezeRotation;
  auto& capsule = e.AddComponent<CapsuleCollider>();
  capsule.center = {0, 1, 0};  // the origin at its feet
  e.AddComponent<Walker>().velocity = velocity;
  return e;
}

// A lone collider off its body's origin (a capsule centred at a zombie's
// waist) is where the body is plus its centre, through a step, a teleport
// and a change of the centre, for either kind of body.
TEST_F(BodyTest, ALoneColliderOffTheOriginFollowsTheBodyAndItsCentre) {
  for (const bool kinematic : {true, false}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
    Restart();
    Entity& post = Make("Post", {2, 0, 0});
    Rigidbody& rb = Body(post, kinematic);
    rb.useGravity = false;
    rb.constraints = kFreezeRotation;
    auto& capsule = post.AddComponent<CapsuleCollider>();  // radius 0.5, height 2
    capsule.center = {0, 1, 0};
    auto topAt = [](Vec3 x) {
      RaycastHit hit;
      return Physics::Raycast(x + Vec3{0, 10, 0}, {0, -1, 0}, hit) ? hit.point.y : -1.0f;
    };
    Steps(1);
    EXPECT_NEAR(topAt({2, 0, 0}), 2, 1e-3f);
    capsule.center = {0, 3, 0};
    Steps(1);
    EXPECT_NEAR(topAt({2, 0, 0}), 4, 1e-3f);
    post.transform().SetPosition({-3, 0, 1});
    Steps(1);
    EXPECT_NEAR(topAt({-3, 0, 1}), 4, 1e-3f);
    for (const Vec3 p : {post.transform().position(), rb.position()}) {
      EXPECT_NEAR(p.x, -3, 1e-4f);
      EXPECT_NEAR(p.y, 0, 1e-4f);
      EXPECT_NEAR(p.z, 1, 1e-4f);
    }
  }
}

TEST_F(BodyTest, MovePositionIntoAWallStopsAtTheWallAndSlidesAlongIt) {
  // A wall whose face is at x = 2.5; the capsule (radius 0.5) stops at x = 2.
  struct Case {
    const char* name;
    Vec3 velocity;
    bool slides;  // the part along the wall goes on
  };
  for (const Case& c : {Case{"straight", {6, 0, 0}, false}, Case{"diagonal", {6, 0, 3}, true},
                        Case{"fast", {40, 0, 0}, false}}) {
    SCOPED_TRACE(c.name);
    Restart();
    Ground();
    Box(Make("Wall", {3, 1, 0}), {1, 2, 40});
    Entity& hero = Character(*this, {0, 0, 0}, c.velocity, false);
    Steps(150);
    const auto& path = hero.GetComponent<Walker>()->path;
    float furthest = 0;
    for (size_t i = 1; i < path.size(); ++i) {
      furthest = std::max(furthest, path[i].x);
      // Never into the wall, and once there no shaking back and forth.
      EXPECT_LE(path[i].x, 2.0f + 1e-3f) << "step " << i;
      if (path[i - 1].x > 1.99f) {
        EXPECT_NEAR(path[i].x, path[i - 1].x, 2e-3f) << "step " << i;
      }
    }
    EXPECT_NEAR(furthest, 2.0f, 0.01f);
    const Vec3 end = hero.transform().position();
    EXPECT_NEAR(end.y, 0, 0.02f);
    if (c.slides) {
      EXPECT_NEAR(end.z, c.velocity.z * 149 * kStep, 0.1f);
    } else {
      EXPECT_NEAR(end.z, 0, 1e-3f);
    }
  }
}

TEST_F(BodyTest, MovePositionOnAKinematicBodyArrivesAndPushesDynamicBodies) {
  Ground();
  Entity& ball = Ball("Ball", {2, 0.5f, 0});
  Entity& pusher = Character(*this, {0, 0, 0}, {3, 0, 0}, true);
  Steps(100);  // 2 s at 3 units/s
  EXPECT_NEAR(pusher.transform().position().x, 6, 1e-3f);
  // The ball was carried ahead of the pusher, not left inside it.
  EXPECT_GT(ball.transform().position().x, 6.5f);
}

TEST_F(BodyTest, FrozenRotationAxesStayPut) {
  // A crate dropped on its edge topples unless its rotation is frozen.
  struct Case {
    uint32_t constraints;
    bool topples;
  };
  for (const Case& c : {Case{kFreezeNone, true}, Case{kFreezeRotationZ, false},
                        Case{kFreezeRotation, false}}) {
    SCOPED_TRACE(c.constraints);
    Restart();
    Ground();
    Entity& crate = Make("Crate", {0, 1.5f, 0});
    const Quat tilted = Quat::Euler(0, 0, 30);
    crate.transform().SetRotation(tilted);
    crate.AddComponent<Rigidbody>().constraints = c.constraints;
    crate.AddComponent<BoxCollider>();
    Steps(150);
    const float turned = Angle(crate.transform().rotation(), tilted);
    if (c.topples) {
      EXPECT_GT(turned, 20.0f);
    } else {
      EXPECT_LT(turned, 0.01f);
    }
  }
}

TEST_F(BodyTest, ABodyAsleepOnWhatGoesAwayFalls) {
  // Two balls asleep on two platforms; one platform is switched off, the
  // other moved away by code.
  Ground();
  Entity& a = Make("PlatformA", {0, 2, 0});
  BoxCollider& boxA = Box(a, {2, 0.2f, 2});
  Entity& b = Make("PlatformB", {4, 2, 0});
  Box(b, {2, 0.2f, 2});
  Entity& ballA = Ball("BallA", {0, 2.6f, 0});
  Entity& ballB = Ball("BallB", {4, 2.6f, 0});
  Steps(250);  // long enough to fall asleep
  ASSERT_NEAR(ballA.transform().position().y, 2.6f, 0.02f);
  boxA.SetEnabled(false);
  b.transform().SetPosition({4, -5, 0});
  Steps(100);
  EXPECT_NEAR(ballA.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(ballB.transform().position().y, 0.5f, 0.02f);
}

TEST_F(BodyTest, TheSameSceneTwiceGivesTheSamePoses) {
  auto run = [this](std::vector<Vec3>& positions, std::vector<Quat>& rotations) {
    Restart(3);
    Ground();
    std::vector<Entity*> pile;
    for (int i = 0; i < 24; ++i) {
      Entity& e = Make("Piece", {});
      e.transform().SetPosition({0.3f * static_cast<float>(i % 3), 1 + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 2)});
      e.transform().SetRotation(Quat::Euler(0, 17.0f * static_cast<float>(i), 5));
      e.AddComponent<Rigidbody>();
      if (i % 2) e.AddComponent<BoxCollider>();
      else e.AddComponent<CapsuleCollider>().height = 1.5f;
      pile.push_back(&e);
    }
    for (int i = 0; i < 120; ++i) world().Tick(1.0f / 60);
    for (Entity* e : pile) {
      positions.push_back(e->transform().position());
      rotations.push_back(e->transform().rotation());
    }
  };
  std::vector<Vec3> p1, p2;
  std::vector<Quat> r1, r2;
  run(p1, r1);
  run(p2, r2);
  EXPECT_EQ(p1, p2);
  EXPECT_EQ(r1, r2);
  // Something did happen: the pile fell.
  EXPECT_LT(p1.back().y, 20.0f);
}

}  // namespace
}  // namespace eng::testing
