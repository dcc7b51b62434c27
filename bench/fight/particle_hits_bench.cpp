// A particle-stream weapon's hits: every live particle tested against the
// enemy registry each frame. Target: 2,000 particles among 1,000 enemies in
// 1 ms or less per frame, with no allocation.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fight/enemy_fixture.h"
#include "engine/particles/particle_system.h"
#include "game/weapons/particles_collision_new.h"

namespace {

void BM_ParticleHits(benchmark::State& state) {
  const int particles = static_cast<int>(state.range(0));
  constexpr float kSide = 60;
  bench::EnemyField field(1000, kSide);
  eng::Entity& gun = field.world.CreateEntity("Stream");
  auto& ps = gun.AddComponent<eng::ParticleSystem>();
  ps.main.maxParticles = particles;
  ps.main.simulationSpace = eng::SimulationSpace::World;
  ps.emission.enabled = false;
  auto& hits = gun.AddComponent<game::ParticlesCollisionNew>();
  hits.killOnHit = true;  // particles fly on, so every frame tests all of them
  field.world.Tick(1.0f / 60);
  std::vector<eng::ParticleSystem::Particle> live(static_cast<size_t>(particles));
  eng::Random& random = field.world.random();
  for (auto& p : live) {
    p.position = {random.Range(-kSide / 2, kSide / 2), 1, random.Range(-kSide / 2, kSide / 2)};
    p.startLifetime = p.remainingLifetime = 1e6f;
    p.size = 0.5f;
  }
  ps.SetParticles(live);
  hits.Update();
  // Counted over frames of its own, outside the timing loop, whose
  // bookkeeping may allocate.
  const long before = bench::AllocationCount();
  for (int i = 0; i < 100; ++i) hits.Update();
  state.counters["allocs_in_100_frames"] = static_cast<double>(bench::AllocationCount() - before);
  for (auto _ : state) hits.Update();
  state.counters["alive"] = hits.numParticlesAlive;
}
BENCHMARK(BM_ParticleHits)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
