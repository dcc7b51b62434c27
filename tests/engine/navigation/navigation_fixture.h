#pragma once
// A World with the layer table the default nav mesh settings name, and
// builders for a map root with a surface, its ground, its blocks and agents.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace eng::testing {

class NavigationTest : public ::testing::Test {
 public:
  static constexpr float kFrame = 1.0f / 60;
  static constexpr int kGround = 11, kObstacle = 10;

  NavigationTest() { Restart(); }
  World& world() { return *world_; }
  NavigationWorld& nav() { return NavigationWorld::Of(world()); }
  void Restart() {
    world_.reset();
    world_.emplace(7);
    PhysicsWorld::Of(*world_).SetLayerName(kGround, "Ground");
    PhysicsWorld::Of(*world_).SetLayerName(kObstacle, "Obstacle");
  }

  // A map root with a surface; its Start has not run yet.
  Entity& Map(const std::string& name = "Map") {
    Entity& root = world().CreateEntity(name);
    root.AddComponent<NavMeshSurface>();
    return root;
  }
  // A box under `map` whose top face is at `top`, centred on `center` in xz.
  Entity& Slab(Entity& map, const std::string& name, int layer, Vec3 center, Vec3 size) {
    Entity& e = world().CreateEntity(name, &map.transform());
    e.SetLayer(layer);
    e.transform().SetPosition(center);
    e.AddComponent<BoxCollider>().size = size;
    return e;
  }
  // Ground whose top is at y = 0, `half` units out from `center` in x and z.
  Entity& Ground(Entity& map, Vec3 center = {}, float half = 10,
                 const std::string& name = "Ground") {
    return Slab(map, name, kGround, center + Vec3{0, -0.5f, 0}, {2 * half, 1, 2 * half});
  }
  Entity& Block(Entity& map, Vec3 center, Vec3 size, const std::string& name = "Block") {
    return Slab(map, name, kObstacle, center + Vec3{0, size.y / 2, 0}, size);
  }
  NavMeshAgent& Agent(Vec3 position, const std::string& name = "Agent") {
    Entity& e = world().CreateEntity(name);
    e.transform().SetPosition(position);
    return e.AddComponent<NavMeshAgent>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world().Tick(kFrame);
  }

 private:
  std::optional<World> world_;
};

}  // namespace eng::testing
