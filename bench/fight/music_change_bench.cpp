// The music's track change in the real game: the lobby of level 1 headless,
// played through several changes of track. Reports the worst frame of each
// change (the frame in which the next track starts) beside an ordinary
// frame, both on the wall clock. A change that reads and decodes the next
// track on the game thread shows as a frame many times the ordinary one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "game/sound/sound_controller.h"
#include "tests/support/game_fixture.h"

namespace {

constexpr int kChanges = 3;
constexpr int kMostFrames = 60 * 60 * 3;  // three minutes of game time

void BM_MusicTrackChange(benchmark::State& state) {
  for (auto _ : state) {
    testing_support::GameRun run;
    if (!run.UntilLobby()) {
      state.SkipWithError("the lobby did not come up");
      return;
    }
    run.StopRecording();
    game::SoundController* sound = game::SoundController::instance;
    if (!sound) {
      state.SkipWithError("no sound controller");
      return;
    }
    std::vector<double> ordinary, changes;
    ordinary.reserve(kMostFrames);
    for (int f = 0; f < kMostFrames && static_cast<int>(changes.size()) < kChanges; ++f) {
      const int before = sound->currentBGSource;
      const auto start = std::chrono::steady_clock::now();
      run.Frames(1);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      (sound->currentBGSource != before ? changes : ordinary).push_back(ms);
    }
    if (changes.empty()) {
      state.SkipWithError("no track change in three minutes");
      return;
    }
    std::sort(ordinary.begin(), ordinary.end());
    state.counters["changes"] = static_cast<double>(changes.size());
    state.counters["change_frame_worst_ms"] = *std::max_element(changes.begin(), changes.end());
    state.counters["ordinary_frame_median_ms"] = ordinary[ordinary.size() / 2];
    state.counters["ordinary_frame_p99_ms"] = ordinary[ordinary.size() * 99 / 100];
    state.counters["ordinary_frame_worst_ms"] = ordinary.back();
  }
}
BENCHMARK(BM_MusicTrackChange)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
