// Navigation: building each shipped map's nav mesh (as at every level
// build; the cache is cleared so each run really builds), a large generated
// map, and one crowd update of many agents chasing a point.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template_ref.h"
#include "engine/core/entity.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace {

constexpr int kGround = 11, kObstacle = 10;

void BuildMap(benchmark::State& state, const std::string& name) {
  eng::World world;
  eng::Resources& res = world.Service<eng::Resources>();
  res.SetRoots({std::filesystem::path(ZS_ASSETS_DIR) / "Resources", ZS_GENERATED_DIR});
  res.LoadDataAsset("Data/Layers");
  eng::NavigationWorld& nav = eng::NavigationWorld::Of(world);
  eng::Entity* copy = eng::TemplateRef(name).Instantiate();
  auto* surface = copy ? copy->GetComponent<eng::NavMeshSurface>() : nullptr;
  if (!surface) {
    state.SkipWithError("the map has no NavMeshSurface");
    return;
  }
  double ms = 0;
  int polygons = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh surface state and an empty cache: the build below is a real one.
    surface->SetEnabled(false);
    nav.ClearCache();
    surface->SetEnabled(true);
    state.ResumeTiming();
    nav.Build(*surface);
    ms = surface->lastBuildMilliseconds();
    polygons = surface->polygonCount();
  }
  state.counters["build_ms"] = ms;
  state.counters["polygons"] = polygons;
}

// A square ground of `side` units with `blocks` 2x2 blocks scattered on it.
eng::Entity& LargeMap(eng::World& world, float side, int blocks, uint64_t seed,
                      float cellSize = 0.2f) {
  eng::PhysicsWorld::Of(world).SetLayerName(kGround, "Ground");
  eng::PhysicsWorld::Of(world).SetLayerName(kObstacle, "Obstacle");
  eng::Entity& root = world.CreateEntity("Large");
  auto settings = std::make_shared<eng::NavMeshSettings>();
  settings->maxAgents = 4096;
  settings->cellSize = cellSize;
  root.AddComponent<eng::NavMeshSurface>().settings = settings;
  eng::Entity& ground = world.CreateEntity("Ground", &root.transform());
  ground.SetLayer(kGround);
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<eng::BoxCollider>().size = {side, 1, side};
  eng::Random random(seed);
  for (int i = 0; i < blocks; ++i) {
    eng::Entity& block = world.CreateEntity("Block", &root.transform());
    block.SetLayer(kObstacle);
    block.transform().SetPosition(
        {random.Range(-side / 2, side / 2), 1, random.Range(-side / 2, side / 2)});
    block.AddComponent<eng::BoxCollider>().size = {2, 2, 2};
  }
  return root;
}

void BM_NavMeshBuildLarge(benchmark::State& state) {
  eng::World world;
  const float side = static_cast<float>(state.range(0));
  // A block per 100 square units; the second argument is the cell size in
  // hundredths of a unit.
  eng::Entity& map = LargeMap(world, side, static_cast<int>(side * side / 100), 3,
                              static_cast<float>(state.range(1)) / 100);
  eng::NavigationWorld& nav = eng::NavigationWorld::Of(world);
  auto& surface = *map.GetComponent<eng::NavMeshSurface>();
  for (auto _ : state) {
    state.PauseTiming();
    surface.SetEnabled(false);
    nav.ClearCache();
    surface.SetEnabled(true);
    state.ResumeTiming();
    nav.Build(surface);
  }
  state.counters["build_ms"] = surface.lastBuildMilliseconds();
  state.counters["polygons"] = surface.polygonCount();
}
BENCHMARK(BM_NavMeshBuildLarge)
    ->Args({100, 20})
    ->Args({200, 20})
    ->Args({200, 30})
    ->Unit(benchmark::kMillisecond);

// One crowd update of `agents` agents, each given a velocity towards the
// middle every frame the way the game steers its enemies.
void BM_CrowdUpdate(benchmark::State& state) {
  eng::World world;
  LargeMap(world, 100, 50, 5);
  eng::NavigationWorld& nav = eng::NavigationWorld::Of(world);
  nav.BuildPending();
  eng::Random random(9);
  std::vector<eng::NavMeshAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    eng::Entity& e = world.CreateEntity("Agent");
    e.transform().SetPosition({random.Range(-45.0f, 45.0f), 0, random.Range(-45.0f, 45.0f)});
    auto& agent = e.AddComponent<eng::NavMeshAgent>();
    agent.radius = 0.4f;
    agents.push_back(&agent);
  }
  constexpr float kDt = 1.0f / 60;
  for (auto _ : state) {
    for (eng::NavMeshAgent* a : agents)
      a->SetVelocity((eng::Vec3{} - a->transform().position()).normalized() * a->speed);
    nav.Update(kDt);
  }
  state.counters["in_crowd"] = nav.crowdAgentCount();
}
BENCHMARK(BM_CrowdUpdate)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// One benchmark per shipped map template, found on disk.
const bool kMapsRegistered = [] {
  const std::filesystem::path root = std::filesystem::path(ZS_ASSETS_DIR) / "Resources";
  for (const char* folder : {"InitialMaps", "RandomMaps", "BossMaps"}) {
    std::error_code ec;
    for (const auto& file : std::filesystem::directory_iterator(root / folder, ec)) {
      if (file.path().extension() != ".json") continue;
      const std::string name = std::string(folder) + "/" + file.path().stem().string();
      benchmark::RegisterBenchmark(("BM_NavMeshBuild/" + name).c_str(), [name](
                                                                            benchmark::State& s) {
        BuildMap(s, name);
      })->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace
