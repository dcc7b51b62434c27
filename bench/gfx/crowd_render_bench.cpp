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
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/offscreen_context.h"
#include "engine/render/render_list.h"
#include "engine/render/render_settings.h"
#include "tests/support/zombie_crowd.h"

namespace {

using testing_support::ZombieCrowd;

constexpr int kWarmUpFrames = 30;
constexpr int kParticles = 2000;
constexpr float kFrame = 1.0f / 60;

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
    // The rasteriser compiles a shader variant the first time each state
    // combination draws; that is a start-up cost, not a frame's.
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    poseMs = listMs = 0;
    double wallSeconds = 0, submitMs = 0;
    std::vector<double> frameSeconds;
    frameSeconds.reserve(4096);
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      frame();
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      wallSeconds += seconds;
      if (frameSeconds.size() < frameSeconds.capacity()) frameSeconds.push_back(seconds);
      submitMs += renderer.stats().sceneMs + renderer.stats().canvasMs;
    }
    // On a shared machine other work steals the rasteriser's threads now and
    // then; the median frame says what the frame itself costs.
    std::nth_element(frameSeconds.begin(), frameSeconds.begin() + static_cast<long>(frameSeconds.size() / 2),
                     frameSeconds.end());
    const eng::RenderStats& s = renderer.stats();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames / wallSeconds);
    if (!frameSeconds.empty()) state.counters["fps_median"] = 1 / frameSeconds[frameSeconds.size() / 2];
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
BENCHMARK(BM_CrowdFrame540x960)->Arg(0)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
