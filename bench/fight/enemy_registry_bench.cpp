// The enemy registry: radius queries from its grid against the plain
// definition (every enemy tested, sorted by insertion), and the per-frame
// pass over every enemy (distances, kill and in-range checks).
//
// Targets: a query of radius 15 among 10,000 enemies on a 200 x 200 map in
// 50 microseconds or less; the pass at 5 ns or less per enemy.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fight/enemy_fixture.h"

namespace {

constexpr float kMapSide = 200;
constexpr float kRadius = 15;

std::vector<eng::Vec3> QueryPoints(eng::Random& random, int n) {
  std::vector<eng::Vec3> points;
  for (int i = 0; i < n; ++i)
    points.push_back({random.Range(-kMapSide / 2, kMapSide / 2), 0, random.Range(-kMapSide / 2, kMapSide / 2)});
  return points;
}

void BM_GetEnemies(benchmark::State& state) {
  bench::EnemyField field(static_cast<int>(state.range(0)), kMapSide);
  const std::vector<eng::Vec3> points = QueryPoints(field.world.random(), 64);
  std::vector<game::EnemyData*> out;
  out.reserve(1024);
  for (const eng::Vec3& p : points) field.registry->GetEnemies(p, kRadius, out);
  const long before = bench::AllocationCount();
  for (const eng::Vec3& p : points) field.registry->GetEnemies(p, kRadius, out);
  state.counters["allocs_in_64_queries"] = static_cast<double>(bench::AllocationCount() - before);
  size_t i = 0, found = 0;
  for (auto _ : state) {
    field.registry->GetEnemies(points[i++ % points.size()], kRadius, out);
    found += out.size();
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetEnemies)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Every registered enemy in registry order, inserted before the first one
// strictly farther away.
void NaiveGetEnemies(const game::EnemyManager& registry, eng::Vec3 position, float range,
                     std::vector<game::EnemyData*>& out, std::vector<float>& distances) {
  out.clear();
  distances.clear();
  for (const eng::Ref<game::EnemyData>& ref : registry.enemies) {
    game::EnemyData* d = ref.get();
    game::EnemyController* c = d ? d->controller() : nullptr;
    if (!c || c->life <= 0) continue;
    const float s = (position - d->transform().position()).sqrMagnitude();
    if (!(range * range > s)) continue;
    size_t at = 0;
    while (at < distances.size() && !(distances[at] > s)) ++at;
    distances.insert(distances.begin() + static_cast<std::ptrdiff_t>(at), s);
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), d);
  }
}

void BM_GetEnemiesNaive(benchmark::State& state) {
  bench::EnemyField field(static_cast<int>(state.range(0)), kMapSide);
  const std::vector<eng::Vec3> points = QueryPoints(field.world.random(), 64);
  std::vector<game::EnemyData*> out;
  std::vector<float> distances;
  size_t i = 0;
  for (auto _ : state) {
    NaiveGetEnemies(*field.registry, points[i++ % points.size()], kRadius, out, distances);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_GetEnemiesNaive)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RegistryPass(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  bench::EnemyField field(n, kMapSide);
  field.AddPlayer();
  field.registry->Update();
  const long before = bench::AllocationCount();
  for (int i = 0; i < 10; ++i) field.registry->Update();
  state.counters["allocs_in_10_passes"] = static_cast<double>(bench::AllocationCount() - before);
  for (auto _ : state) field.registry->Update();
  state.counters["ns_per_enemy"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RegistryPass)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
