// The cost of the frame loop and of the event bus.
//
// Idle components must cost nothing per frame, so a world of 10,000 idle
// entities should tick as fast as an empty one; 10,000 per-frame callbacks
// should cost little more than the callbacks' own work.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/world.h"
#include "game/core/event_manager.h"

namespace {

// Counts heap allocations so the bus benchmark can report them.
std::atomic<long> gAllocations{0};

struct Idle : eng::Component {
  ENG_COMPONENT(Idle)
 public:
  int value = 0;
};

struct Ticking : eng::Component {
  ENG_COMPONENT(Ticking)
 public:
  int counter = 0;
  void Update() override { benchmark::DoNotOptimize(++counter); }
};

void BM_TickEmptyWorld(benchmark::State& state) {
  eng::World world;
  for (auto _ : state) world.Tick(1.0f / 60);
}
BENCHMARK(BM_TickEmptyWorld);

void BM_TickIdleEntities(benchmark::State& state) {
  eng::World world;
  for (int i = 0; i < state.range(0); ++i) world.CreateEntity("e").AddComponent<Idle>();
  world.Tick(1.0f / 60);
  for (auto _ : state) world.Tick(1.0f / 60);
}
BENCHMARK(BM_TickIdleEntities)->Arg(10000);

void BM_TickUpdatingComponents(benchmark::State& state) {
  eng::World world;
  for (int i = 0; i < state.range(0); ++i) world.CreateEntity("e").AddComponent<Ticking>();
  world.Tick(1.0f / 60);
  for (auto _ : state) world.Tick(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TickUpdatingComponents)->Arg(10000);

// The same work as the callbacks, called directly, for comparison.
void BM_DirectCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<Ticking>> items;
  for (int i = 0; i < state.range(0); ++i) items.push_back(std::make_unique<Ticking>());
  for (auto _ : state)
    for (auto& t : items) t->Update();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DirectCalls)->Arg(10000);

struct Listener {
  int calls = 0;
  void On() { benchmark::DoNotOptimize(++calls); }
};

void BM_RaiseToTenListeners(benchmark::State& state) {
  eng::World world;
  game::EventManager& bus = game::EventManager::instance();
  std::vector<Listener> listeners(10);
  for (auto& l : listeners) bus.Register<&Listener::On>("InitStage", &l);
  const std::string name = "InitStage";
  long before = gAllocations.load();
  for (auto _ : state) bus.InvokeEvent(name);
  state.counters["allocs_per_raise"] =
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaiseToTenListeners);

}  // namespace

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
