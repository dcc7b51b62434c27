// Frame cost of drawing a crowd of the game's own zombies under the software
// rasteriser: the real game's lobby on level 1 with 300 or 1,000 zombies of
// the shipped kinds walking up to the character, arms and legs swinging,
// 2,000 live particles and the Game scene's canvas, at 540x960 with the
// game's shadows, offscreen.
//
// Timed is all a frame of drawing costs: posing the zombies, building the
// frame's list from the World, and the GL frame up to the rasteriser's last
// pixel. The game's own simulation is the stage benchmark's business. The
// run with no zombies is the floor: the lobby, the particles and the canvas.
//
// Each size draws 600 frames after its warm-up, as the Godot render peer
// does, so the two are compared frame for frame (ZS_CROWD_FRAMES=N draws N,
// for a short run under callgrind: the timed frames are its dump named
// "measured", with LP_NUM_THREADS=0 so the rasteriser's work is in it too
// and counted on one thread). With ZS_CROWD_SHOT=DIR set,
// each size also writes its 30th frame (half a second in) to
// DIR/crowd_N.png before timing, so a change to the renderer can be checked
// for drawing the same picture (compare two runs pixel by pixel).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/offscreen_context.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_list.h"
#include "engine/render/render_settings.h"
#include "bench/stage/measured_span.h"
#include "tests/support/zombie_crowd.h"

namespace {

using testing_support::ZombieCrowd;

constexpr int kWarmUpFrames = 30;
constexpr int kParticles = 2000;
constexpr int kDefaultFrames = 600;
constexpr float kFrame = 1.0f / 60;
constexpr int kShotFrames = 30;

// CPU seconds of the whole process: this thread and the rasteriser's.
double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_CrowdFrame540x960(benchmark::State& state) {
  ZombieCrowd crowd(static_cast<int>(state.range(0)));
  if (!crowd.ready()) {
    state.SkipWithError(crowd.error().c_str());
    return;
  }
  eng::OffscreenContext context;
  if (std::string error = context.Create(ZombieCrowd::kWidth, ZombieCrowd::kHeight); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    // The renderer's GPU objects must go while the context lives.
    eng::GlRenderer renderer;
    if (!renderer.Init(crowd.world().Service<eng::RenderSettings>())) {
      state.SkipWithError(renderer.error().c_str());
      return;
    }
    eng::RenderList list;
    float t = 0;
    double poseMs = 0, listMs = 0;
    const auto since = [](std::chrono::steady_clock::time_point from) {
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
    };
    const auto frame = [&] {
      const auto start = std::chrono::steady_clock::now();
      crowd.Animate(t += kFrame);
      poseMs += since(start);
      const auto listStart = std::chrono::steady_clock::now();
      crowd.Fill(t, kParticles, list);
      listMs += since(listStart);
      renderer.Render(list, ZombieCrowd::kWidth, ZombieCrowd::kHeight);
      glFinish();  // count the rasteriser's work, not just its queue
    };
    if (const char* dir = std::getenv("ZS_CROWD_SHOT"); dir && *dir) {
      // Frame by frame up to the picture, as the renderer keeps state from
      // one frame to the next.
      for (int i = 1; i <= kShotFrames; ++i) frame();
      const std::string path = std::string(dir) + "/crowd_" + std::to_string(state.range(0)) + ".png";
      if (!eng::WritePng(path, ZombieCrowd::kWidth, ZombieCrowd::kHeight, context.ReadPixels())) {
        state.SkipWithError(("could not write " + path).c_str());
        return;
      }
    }
    // The rasteriser compiles a shader variant the first time each state
    // combination draws; that is a start-up cost, not a frame's.
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    poseMs = listMs = 0;
    double wallSeconds = 0, submitMs = 0;
    std::vector<double> frameSeconds;
    frameSeconds.reserve(4096);
    const double cpuStart = ProcessCpuSeconds();
    ZS_MEASURED_BEGIN();
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      frame();
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      wallSeconds += seconds;
      if (frameSeconds.size() < frameSeconds.capacity()) frameSeconds.push_back(seconds);
      submitMs += renderer.stats().sceneMs + renderer.stats().canvasMs;
    }
    ZS_MEASURED_END();
    const double cpuSeconds = ProcessCpuSeconds() - cpuStart;
    // On a shared machine other work steals the rasteriser's threads now and
    // then; the median frame says what the frame itself costs.
    std::nth_element(frameSeconds.begin(), frameSeconds.begin() + static_cast<long>(frameSeconds.size() / 2),
                     frameSeconds.end());
    const eng::RenderStats& s = renderer.stats();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames / wallSeconds);
    if (!frameSeconds.empty()) state.counters["fps_median"] = 1 / frameSeconds[frameSeconds.size() / 2];
    // What the frame costs in CPU time over every thread, which waiting for
    // a core taken by other work does not inflate.
    state.counters["cpu_ms"] = cpuSeconds * 1e3 / frames;
    state.counters["pose_ms"] = poseMs / frames;
    state.counters["list_ms"] = listMs / frames;
    state.counters["submit_ms"] = submitMs / frames;
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["instances"] = s.instances;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["shadow_inst"] = s.shadowInstances;
    state.counters["shadow_tris"] = static_cast<double>(s.shadowTriangles);
    state.counters["blobs"] = s.blobs;
  }
  context.Destroy();
}
int TimedFrames() {
  const char* text = std::getenv("ZS_CROWD_FRAMES");
  if (!text || !*text) return kDefaultFrames;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (*end != '\0' || n < 1 || n > 1000000) {
    std::fprintf(stderr, "ZS_CROWD_FRAMES: expected a frame count from 1 to 1000000, got \"%s\"\n", text);
    std::exit(2);
  }
  return static_cast<int>(n);
}

BENCHMARK(BM_CrowdFrame540x960)
    ->Arg(0)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(4000)
    ->Iterations(TimedFrames())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
