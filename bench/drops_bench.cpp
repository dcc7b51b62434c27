// CPU cost of coins flying to the counter: 50 coin bursts of the shipped
// template at once on a 540x960 HUD canvas, each pulled towards the coin
// counter. One frame is the particle module's step (simulation, then the
// attractors) plus building the canvas draw list, with heap allocations per
// frame (none once warmed up is the aim). Particles are kept alive and are
// not removed on arrival, so every frame carries the whole load.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/assets/resources.h"
#include "engine/assets/template_ref.h"
#include "engine/core/world_api.h"
#include "engine/particles/particle_attractor.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_world.h"
#include "engine/render/canvas_draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_draw.h"
#include "engine/ui/rect_transform.h"

namespace {

constexpr int kCoins = 50;
constexpr float kFrame = 1.0f / 60;

void BM_CoinsFlyingToTheCounter(benchmark::State& state) {
  eng::World world(7);
  world.Service<eng::Resources>().SetRoots(
      {std::filesystem::path(ZS_ASSETS_DIR) / "Resources", ZS_GENERATED_DIR});
  eng::SetScreenSize(world, 540, 960);
  eng::Entity& hud = world.CreateEntity("Canvas");
  hud.AddComponent<eng::Canvas>().screenMatchMode = eng::ScreenMatchMode::Shrink;
  eng::Entity& counter = world.CreateEntity("Coins", &hud.transform());
  auto& counterRect = counter.AddComponent<eng::RectTransform>();
  counterRect.anchorMin = counterRect.anchorMax = {1, 1};
  counterRect.anchoredPosition = {-200, -90};

  const eng::TemplateRef burst("Drops/CoinBurst");
  int particles = 0;
  for (int i = 0; i < kCoins; ++i) {
    eng::Entity* root = burst.Instantiate(&hud.transform());
    if (!root) {
      state.SkipWithError("Drops/CoinBurst does not load");
      return;
    }
    root->GetComponent<eng::RectTransform>()->anchoredPosition = {
        static_cast<float>(i % 10) * 90 - 400, static_cast<float>(i / 10) * 150 - 600};
    auto* attractor = root->GetComponent<eng::ParticleAttractor>();
    attractor->target = &counter.transform();
    attractor->killRadius = 0;
    auto* ps = root->GetComponentInChildren<eng::ParticleSystem>();
    ps->main.startLifetime = 1e6f;
  }
  eng::ParticleWorld& module = eng::ParticleWorld::Of(world);
  eng::CanvasDrawList list;
  auto frame = [&] {
    module.Step(kFrame);
    list.Clear();
    eng::BuildCanvasDrawList(world, list);
    benchmark::DoNotOptimize(list.quads.data());
  };
  for (int i = 0; i < 10; ++i) frame();  // every burst has emitted; lists warmed up
  for (const eng::ParticleSystem* ps : module.systems()) particles += ps ? ps->particleCount() : 0;
  const long before = bench::AllocationCount();
  for (auto _ : state) frame();
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                       static_cast<double>(state.iterations());
  state.counters["particles"] = particles;
  state.counters["quads"] = static_cast<double>(list.quads.size());
}
BENCHMARK(BM_CoinsFlyingToTheCounter)->Unit(benchmark::kMicrosecond);

}  // namespace
