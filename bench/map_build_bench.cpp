// Building a level's map: the largest map template instantiated (its colliders
// entering the physics world at the next step), then destroyed. Maps are
// built at every level change, so this must stay small next to a frame.
#include <benchmark/benchmark.h>

#include "engine/assets/resources.h"
#include "engine/assets/template_ref.h"
#include "engine/core/world_api.h"
#include "engine/physics/physics_world.h"

namespace {

void BM_MapBuild(benchmark::State& state) {
  eng::World world;
  eng::Resources& res = world.Service<eng::Resources>();
  res.SetRoots({std::filesystem::path(ZS_ASSETS_DIR) / "Resources", ZS_GENERATED_DIR});
  res.LoadDataAsset("Data/Layers");
  const eng::TemplateRef map("RandomMaps/Crossroads");
  eng::PhysicsWorld& physics = eng::PhysicsWorld::Of(world);
  int colliders = 0;
  for (auto _ : state) {
    eng::Entity* copy = map.Instantiate();
    physics.SyncTransforms();  // the colliders go into the physics world
    colliders = physics.colliderCount();
    world.Destroy(*copy);
    world.FlushDestroyed();
  }
  state.counters["colliders"] = colliders;
}
BENCHMARK(BM_MapBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
