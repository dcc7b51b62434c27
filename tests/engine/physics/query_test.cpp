// Ray casts and overlaps: layer masks (both Bullet's group and mask must be
// right, or rays miss), the exact part of a body that was struck, sizes that
// follow the entity's scale.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_fixture.h"

namespace eng::testing {
namespace {

using QueryTest = PhysicsTest;

TEST_F(QueryTest, RaysHitTheNearestColliderOnTheirLayers) {
  // Along +z: a layer 9 box at z = 5, a layer 10 box at z = 10, a layer 9
  // part of a body at z = 15 (the body's own entity is on layer 10).
  Entity& enemy = Make("Enemy", {0, 0, 5}, 9);
  Box(enemy);
  Entity& wall = Make("Wall", {0, 0, 10}, 10);
  Box(wall);
  Entity& body = Make("Body", {0, 0, 15}, 10);
  Body(body, true);
  Entity& limb = world().CreateEntity("Limb", &body.transform());
  limb.SetLayer(9);
  limb.transform().SetLocalPosition({0, 0, 2});
  Box(limb);
  Box(body);  // the body's own box, on layer 10, in front of the limb
  struct Case {
    uint32_t mask;
    float maxDistance;
    const Entity* struck;  // null: nothing
    float distance;
  };
  const Case cases[] = {
      {Physics::kAllLayers, Physics::kInfinity, &enemy, 4.5f},
      {1u << 10, Physics::kInfinity, &wall, 9.5f},
      {1u << 9 | 1u << 10, 100, &enemy, 4.5f},
      {1u << 9, 4.0f, nullptr, 0},
      {1u << 3, Physics::kInfinity, nullptr, 0},
      {0, Physics::kInfinity, nullptr, 0},
  };
  Steps(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    RaycastHit hit;
    const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask);
    EXPECT_EQ(found, c.struck != nullptr);
    if (!found) continue;
    EXPECT_EQ(&hit.collider->entity(), c.struck);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  }
  // Past the first two, a body's parts answer for their own layers.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 12}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 9));
  EXPECT_EQ(&hit.collider->entity(), &limb);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_EQ(hit.rigidbody(), body.GetComponent<Rigidbody>());
  ASSERT_TRUE(Physics::Raycast({0, 0, 12}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 10));
  EXPECT_EQ(&hit.collider->entity(), &body);
}

TEST_F(QueryTest, QueriesSkipWhatIsGoneAndSeeWhatMoved) {
  Entity& a = Make("A", {0, 0, 5});
  Box(a);
  Entity& b = Make("B", {0, 0, 8});
  Box(b);
  RaycastHit hit;
  // Made this frame: found at once.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(&hit.collider->entity(), &a);
  // Being destroyed this frame already counts as gone.
  world().Destroy(a);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(&hit.collider->entity(), &b);
  Steps(1);
  // Inactive: gone; moved by code: seen after SyncTransforms (or next frame).
  b.SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  b.SetActive(true);
  b.transform().SetPosition({3, 0, 8});
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  std::vector<Collider*> near;
  EXPECT_EQ(Physics::OverlapSphere({3, 0, 7.2f}, 0.5f, near), 1);
  EXPECT_EQ(Physics::OverlapSphere({3, 0, 7.2f}, 0.2f, near), 0);
  // Nonsense in, nothing out.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, -1));
}

// Runs its queries where a game's run: in a physics-step callback, before
// the step pushes anything itself.
class Prober final : public Component {
  ENG_COMPONENT(Prober)

 public:
  std::function<void()> probe;
  void FixedUpdate() override {
    if (probe) probe();
  }
};

TEST_F(QueryTest, AQueryPushesTheMovesOfTheLayersItLooksAtWhateverWasAskedBefore) {
  Entity& wall = Make("Wall", {0, 0, 20}, 3);
  Box(wall, {10, 10, 1});
  Entity& mover = Make("Mover", {0, 0, 5}, 5);
  Body(mover, /*kinematic=*/true);
  Box(mover);
  Prober& prober = Make("Prober", {0, -50, 0}).AddComponent<Prober>();
  Steps(1);
  std::vector<std::string> seen;
  auto look = [&](Vec3 from, uint32_t mask) {
    RaycastHit hit;
    seen.push_back(Physics::Raycast(from, {0, 0, 1}, hit, Physics::kInfinity, mask) ? hit.collider->entity().name()
                                                                                     : "-");
  };
  // Moved by code; a query of another layer comes first and pushes only its
  // own, yet the mover's first query finds it moved.
  mover.transform().SetPosition({4, 0, 5});
  prober.probe = [&] {
    look({0, 0, 0}, 1u << 3);
    look({4, 0, 0}, 1u << 5);
    look({0, 0, 0}, 1u << 5);
  };
  Steps(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"Wall", "Mover", "-"}));
  // Put on the looked-at layer since the last step: met there, in front of
  // the wall, and no longer on its old one.
  seen.clear();
  mover.SetLayer(3);
  mover.transform().SetPosition({0, 0, 5});
  prober.probe = [&] {
    look({0, 0, 0}, 1u << 3);
    look({0, 0, 0}, 1u << 5);
  };
  Steps(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"Mover", "-"}));
}

TEST_F(QueryTest, ABodyWhoseLastColliderGoesOffIsMissedMovesOnAndIsStruckWhenItIsBack) {
  // As an enemy dies: its one collider off, its body still there.
  for (const bool kinematic : {true, false}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
    Restart();
    Entity& e = Make("Enemy", {0, 0, 5}, 9);
    Rigidbody& rb = Body(e, kinematic);
    rb.useGravity = false;
    auto& capsule = e.AddComponent<CapsuleCollider>();
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 9));
    capsule.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 9));
    // It goes on moving as it did: by MovePosition, or by its velocity.
    if (kinematic)
      rb.MovePosition({2, 0, 5});
    else
      rb.SetVelocity({100, 0, 0});
    Steps(1);
    EXPECT_NEAR(e.transform().position().x, 2, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({2, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 9));
    if (!kinematic) {
      EXPECT_NEAR(rb.velocity().x, 100, 1e-3f);
      rb.SetVelocity({});
    }
    capsule.SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({2, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 9));
    EXPECT_EQ(&hit.collider->entity(), &e);
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);  // a capsule's rounded face
  }
}

TEST_F(QueryTest, ShapesFollowTheEntitysScale) {
  Ground();
  // A resting ball grows; a standing capsule of a body with a child collider
  // shrinks; a static box is scaled through its parent.
  Entity& ball = Ball("Ball", {0, 0.5f, 0});
  Entity& zombie = Make("Zombie", {4, 0, 0});
  Body(zombie).constraints = kFreezeRotation;
  Entity& torso = world().CreateEntity("Torso", &zombie.transform());
  auto& capsule = torso.AddComponent<CapsuleCollider>();
  capsule.center = {0, 1, 0};
  Entity& parent = Make("Parent", {-4, 0, 0});
  Entity& crate = world().CreateEntity("Crate", &parent.transform());
  crate.transform().SetLocalPosition({0, 1, 0});
  Box(crate);
  Steps(50);
  EXPECT_NEAR(zombie.transform().position().y, 0, 0.02f);
  ball.transform().SetLocalScale({2, 2, 2});
  zombie.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  parent.transform().SetLocalScale({3, 3, 3});
  Steps(100);
  EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.03f);
  // The capsule is now 1 tall with its centre at 0.5 above the feet.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({4, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, &capsule);
  EXPECT_NEAR(hit.point.y, 1.0f, 0.03f);
  ASSERT_TRUE(Physics::Raycast({-4, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(&hit.collider->entity(), &crate);
  EXPECT_NEAR(hit.point.y, 4.5f, 1e-3f);  // centre at 3, half of 3 above it
  EXPECT_NEAR(crate.GetComponent<BoxCollider>()->bounds().size().x, 3, 1e-4f);
}

}  // namespace
}  // namespace eng::testing
