// A whole stage frame: the real game headless on level 1, hundreds of
// standing zombies from the real template, the character walking a small
// circle under a held and dragged finger, both guns firing at whatever is in
// range and killing now and then. The cost of one frame, and the heap
// allocations of one frame, which must be none once warmed up.
//
// BM_StageFrame carries the main pair (the pistols' particle streams),
// BM_StageFrameBolts the blasters, whose bolts come from the object pool. A
// fixed number of frames is timed, so every run plays the same stretch of
// the fight, kills included.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "tests/support/stage_fight.h"

namespace {

constexpr int kWarmUpFrames = 300;
constexpr int kTimedFrames = 600;

void RunStage(benchmark::State& state, int weapon) {
  testing_support::StageFight fight(static_cast<int>(state.range(0)), weapon);
  if (!fight.ready()) {
    state.SkipWithError(fight.error().c_str());
    return;
  }
  fight.Frames(kWarmUpFrames);
  const int killedBefore = fight.Killed();
  const long logBefore = fight.logLines();
  const long before = bench::AllocationCount();
  bench::ArmAllocationTrap(true);
  for (auto _ : state) fight.Frame();
  bench::ArmAllocationTrap(false);
  const double allocations = static_cast<double>(bench::AllocationCount() - before);
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = allocations / frames;
  state.counters["kills"] = fight.Killed() - killedBefore;
  state.counters["in_range_at_end"] = fight.InRange();
  state.counters["log_lines_per_frame"] = static_cast<double>(fight.logLines() - logBefore) / frames;
  if (!fight.StillFighting()) state.SkipWithError("the stage ended or the character died during the run");
}

void BM_StageFrame(benchmark::State& state) { RunStage(state, 0); }
BENCHMARK(BM_StageFrame)->Arg(300)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

void BM_StageFrameBolts(benchmark::State& state) { RunStage(state, 4); }
BENCHMARK(BM_StageFrameBolts)->Arg(300)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

}  // namespace
