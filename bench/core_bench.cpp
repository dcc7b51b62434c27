// The cost of the frame loop and of the event bus.
//
// Idle components must cost nothing per frame, so a world of 10,000 idle
// entities should tick as fast as an empty one; 10,000 per-frame callbacks
// should cost little more than the callbacks' own work.
#include <benchmark/benchmark.h>


#include "engine/core/world_api.h"
#include "engine/platform/input.h"
#include "bench/alloc_counter.h"
#include "game/core/event_manager.h"

namespace {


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

// Ticks a warmed-up world and reports the heap allocations per frame, which
// must be none.
void TickCountingAllocations(benchmark::State& state, eng::World& world) {
  world.Tick(1.0f / 60);
  world.Tick(1.0f / 60);
  const long before = bench::AllocationCount();
  for (auto _ : state) world.Tick(1.0f / 60);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

void BM_TickEmptyWorld(benchmark::State& state) {
  eng::World world;
  TickCountingAllocations(state, world);
}
BENCHMARK(BM_TickEmptyWorld);

// A finger held on the screen: touch phases are worked out every frame.
void BM_TickWithHeldFinger(benchmark::State& state) {
  eng::World world;
  world.input().SetTouches({{0, {270, 480}}});
  TickCountingAllocations(state, world);
}
BENCHMARK(BM_TickWithHeldFinger);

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

// The callbacks' own work: the same virtual calls on the same kind of objects,
// without the loop, for comparison.
void BM_DirectCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<eng::Component>> owned;
  std::vector<eng::Component*> items;
  for (int i = 0; i < state.range(0); ++i) {
    owned.push_back(std::make_unique<Ticking>());
    items.push_back(owned.back().get());
  }
  for (auto _ : state)
    for (eng::Component* t : items) t->Update();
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
  bus.InvokeEvent(name);  // warms the delivery buffer
  const long before = bench::AllocationCount();
  for (auto _ : state) bus.InvokeEvent(name);
  state.counters["allocs_per_raise"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaiseToTenListeners);

}  // namespace
