#pragma once
// A World stepped at the physics rate (one fixed step per tick) and small
// builders for grounds, boxes, balls and capsules made in code.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace eng::testing {

class PhysicsTest : public ::testing::Test {
 public:
  static constexpr float kStep = 0.02f;  // Time::fixedDeltaTime

  PhysicsTest() { Restart(); }
  World& world() { return *world_; }
  // A fresh World for the next case of a table (one World lives at a time).
  void Restart(uint64_t seed = 7) {
    world_.reset();
    world_.emplace(seed);
  }

  Entity& Make(const std::string& name, Vec3 position, int layer = 0) {
    Entity& e = world().CreateEntity(name);
    e.transform().SetPosition(position);
    e.SetLayer(layer);
    return e;
  }
  BoxCollider& Box(Entity& e, Vec3 size = {1, 1, 1}, bool trigger = false) {
    auto& box = e.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
  }
  // A static floor whose top is at y = 0.
  Entity& Ground(float half = 20) {
    Entity& g = Make("Ground", {0, -0.5f, 0});
    Box(g, {2 * half, 1, 2 * half});
    return g;
  }
  Rigidbody& Body(Entity& e, bool kinematic = false) {
    auto& rb = e.AddComponent<Rigidbody>();
    rb.isKinematic = kinematic;
    return rb;
  }
  Entity& Ball(const std::string& name, Vec3 position, float radius = 0.5f) {
    Entity& e = Make(name, position);
    Body(e);
    e.AddComponent<SphereCollider>().radius = radius;
    return e;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world().Tick(kStep);
  }

  std::optional<World> world_;
};

}  // namespace eng::testing
