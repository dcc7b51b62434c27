// A map's crowd allocates nothing per frame once warmed up: agents steered by
// velocity every frame (some stopped, some following paths), with path and
// point queries in between, as enemies, spawners and the autoplay player do.
#include <gtest/gtest.h>

#include <vector>

#include "bench/alloc_counter.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace {

TEST(CrowdFrameAllocations, AWarmedUpCrowdAllocatesNothingPerFrame) {
  eng::World world(3);
  eng::PhysicsWorld::Of(world).SetLayerName(11, "Ground");
  eng::PhysicsWorld::Of(world).SetLayerName(10, "Obstacle");
  eng::Entity& map = world.CreateEntity("Map");
  map.AddComponent<eng::NavMeshSurface>();
  eng::Entity& ground = world.CreateEntity("Ground", &map.transform());
  ground.SetLayer(11);
  // The box is 1 high and centred at -0.5, so its top lies at height 0, where the agents are
  // placed. The block's base meets the same level.
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<eng::BoxCollider>().size = {40, 1, 40};
  eng::Entity& block = world.CreateEntity("Block", &map.transform());
  block.SetLayer(10);
  block.transform().SetPosition({0, 1, 0});
  block.AddComponent<eng::BoxCollider>().size = {4, 2, 4};
  world.Tick(1.0f / 60);

  std::vector<eng::NavMeshAgent*> agents;
  for (int i = 0; i < 200; ++i) {
    eng::Entity& e = world.CreateEntity("Agent");
    // Twenty columns 1.8 apart and ten rows 0.9 apart: agent 25 is in column 5, row 1, at x -9 and
    // z -17.1. The last row ends at z -9.9, clear of the block.
    e.transform().SetPosition(
        {-18 + 1.8f * static_cast<float>(i % 20), 0, -18 + 0.9f * static_cast<float>(i / 20)});
    agents.push_back(&e.AddComponent<eng::NavMeshAgent>());
  }
  // Agents 0, 10, 20 and so on are stopped and 5, 15, 25 and so on follow a path, 20 of each among
  // the 200.
  for (size_t i = 0; i < agents.size(); i += 10) agents[i]->SetStopped(true);
  for (size_t i = 5; i < agents.size(); i += 10) agents[i]->SetDestination({0, 0, 15});
  eng::NavMeshPath path;
  path.corners.reserve(64);
  auto frame = [&](int n) {
    // The chased point steps through x 0 to 6 and starts over every seven frames, so the steering
    // keeps changing.
    const eng::Vec3 chase{static_cast<float>(n % 7), 0, 12};
    // Path followers are skipped and keep their destination; the stopped agents are still given a
    // velocity.
    for (size_t i = 0; i < agents.size(); ++i)
      if (i % 10 != 5)
        agents[i]->SetVelocity((chase - agents[i]->transform().position()).normalized() * 3);
    // The straight line between these corners crosses the block in the middle. The same path
    // object takes both results on every frame.
    eng::Navigation::CalculatePath({-15, 0, -15}, {15, 0, 15}, path);
    agents[1]->CalculatePath({10, 0, 10}, path);
    eng::Vec3 onMesh;
    eng::Navigation::SamplePosition({3, 0, 3}, 1, onMesh);
    world.Tick(1.0f / 60);
  };
  for (int n = 0; n < 60; ++n) frame(n);
  // The 120 frames counted from here include the steering calls and the queries, not just the
  // tick.
  const long before = bench::AllocationCount();
  for (int n = 60; n < 180; ++n) frame(n);
  EXPECT_EQ(bench::AllocationCount() - before, 0);
  EXPECT_TRUE(agents[1]->isOnNavMesh());
}

}  // namespace
