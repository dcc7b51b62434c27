// What the canvas costs the CPU in a frame while the stage screen is up: the
// real game on level 1 with its death summary open and the continue ring
// counting down, at 540x960, offscreen under the software rasteriser.
//
// The game's frame runs untimed (it is the stage benchmark's business); timed
// are the two halves of the canvas: turning the widgets into the frame's 2D
// list (layout, fills, texts) and the GL backend submitting that list. The
// list holds the canvas alone, so no scene work is counted in either half.
// Both are read on the wall clock (build_ms, submit_ms, canvas_ms) and as the
// calling thread's CPU time (cpu_ms: the build and the whole canvas-only GL
// frame, the software rasteriser's own vertex and binning work included);
// on a busy machine the wall figures take in other processes' turns, the CPU
// figure does not. When the ring runs out the summary opens again, so every
// frame counts down.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <time.h>

#include <chrono>
#include <string>

#include "engine/core/entity.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/offscreen_context.h"
#include "engine/render/render_list.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas_draw.h"
#include "game/ui/gui_controller.h"
#include "game/ui/ui_stage.h"
#include "tests/support/game_fixture.h"

namespace {

using testing_support::GameRun;

constexpr int kWarmUpFrames = 30;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void BM_StageCanvas540x960(benchmark::State& state) {
  GameRun run(std::nullopt, 1);
  if (!run.UntilLobby()) {
    state.SkipWithError(("the game did not reach its lobby: " + run.startError()).c_str());
    return;
  }
  eng::Entity* canvas = run.world().Find("Canvas");
  game::UIStage* screen = canvas ? canvas->GetComponent<game::UIStage>() : nullptr;
  game::GUIController* gui = canvas ? canvas->GetComponent<game::GUIController>() : nullptr;
  if (!screen || !gui) {
    state.SkipWithError("the Game scene has no stage screen on its Canvas");
    return;
  }
  // The stage screen without the fight: no zombie ends the stage meanwhile.
  gui->InitStage();
  screen->LoadSumaryDead();

  eng::OffscreenContext context;
  if (std::string error = context.Create(GameRun::kWidth, GameRun::kHeight); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    // The renderer's GPU objects must go while the context lives.
    eng::GlRenderer renderer;
    if (!renderer.Init(run.world().Service<eng::RenderSettings>())) {
      state.SkipWithError(renderer.error().c_str());
      return;
    }
    eng::RenderList list;
    list.camera.viewportWidth = GameRun::kWidth;
    list.camera.viewportHeight = GameRun::kHeight;
    double buildMs = 0, submitMs = 0, cpuMs = 0;
    size_t quads = 0, texts = 0;
    int reopened = 0;
    const auto gameFrame = [&] {
      run.Frames(1);
      if (eng::Entity* done = screen->ContinueBTN.get(); done && done->activeSelf()) {
        screen->LoadSumaryDead();
        ++reopened;
      }
    };
    const auto canvasFrame = [&] {
      const double cpuStart = ThreadCpuMs();
      const auto start = std::chrono::steady_clock::now();
      list.canvas.Clear();
      eng::BuildCanvasDrawList(run.world(), list.canvas);
      buildMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      renderer.Render(list, GameRun::kWidth, GameRun::kHeight);
      submitMs += renderer.stats().canvasMs;
      cpuMs += ThreadCpuMs() - cpuStart;
      glFinish();  // the rasteriser's pixels are not the CPU's canvas work
      quads = list.canvas.quads.size();
      texts = list.canvas.texts.size();
    };
    // First frames lay out every widget and raster the glyphs once; that is
    // the screen opening, not a frame of it.
    for (int i = 0; i < kWarmUpFrames; ++i) {
      gameFrame();
      canvasFrame();
    }
    buildMs = submitMs = cpuMs = 0;
    reopened = 0;
    for (auto _ : state) {
      state.PauseTiming();
      gameFrame();
      state.ResumeTiming();
      canvasFrame();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["canvas_ms"] = (buildMs + submitMs) / frames;
    state.counters["cpu_ms"] = cpuMs / frames;
    state.counters["build_ms"] = buildMs / frames;
    state.counters["submit_ms"] = submitMs / frames;
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["texts"] = static_cast<double>(texts);
    state.counters["draw_calls"] = renderer.stats().canvasDrawCalls;
    state.counters["reopened"] = reopened;
  }
  context.Destroy();
}
BENCHMARK(BM_StageCanvas540x960)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
