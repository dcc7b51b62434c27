// The built-in player's decision for one frame, in the thick of a fight: the
// real game on level 1 with hundreds of zombies from the real template ahead
// of the character. Only the decision is timed (the route, the zombies round
// the character, the ring of ways looked ahead on, the mesh probes), and the
// heap allocations it makes, which should be none once warmed up.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "game/autoplay/auto_player.h"
#include "tests/support/stage_fight.h"

namespace {

void BM_AutoplayDecide(benchmark::State& state) {
  testing_support::StageFight fight(static_cast<int>(state.range(0)), 0);
  if (!fight.ready()) {
    state.SkipWithError(fight.error().c_str());
    return;
  }
  fight.Frames(60);
  game::AutoPlayer player;
  eng::World& world = fight.run().world();
  // Warm: the first decisions plan the route and fill the kept buffers.
  for (int i = 0; i < 30; ++i) benchmark::DoNotOptimize(player.Decide(world));
  const long before = bench::AllocationCount();
  int down = 0;
  for (auto _ : state) down += player.Decide(world).down ? 1 : 0;
  const double decisions = static_cast<double>(state.iterations());
  state.counters["allocs_per_decision"] = static_cast<double>(bench::AllocationCount() - before) / decisions;
  state.counters["finger_down"] = down / decisions;
  state.counters["zombies_in_range"] = fight.InRange();
}
BENCHMARK(BM_AutoplayDecide)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
