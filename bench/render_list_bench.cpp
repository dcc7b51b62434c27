// CPU cost of turning a busy World into a frame description: 300 capsules
// that move every frame, 2,000 live particles and a full 540x960 canvas.
// The scene, particle and canvas parts are measured apart, then together,
// with the heap allocations per frame (none once warmed up is the aim).
// A crowd of 4,000 walking characters, each a root with its mesh one or two
// levels down, shows what reading world matrices of a hierarchy costs.
//
// GPU time is not measured here: drawing needs the GL backend, which this
// benchmark executable does not link.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/core/world_api.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/screen.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/light.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/render_list.h"
#include "engine/render/scene_bridge.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace {

constexpr int kCapsules = 300;
constexpr int kParticles = 2000;
constexpr int kWidth = 540, kHeight = 960;

enum Part : unsigned { kMeshes = 1, kParticleSystem = 2, kCanvas = 4, kAll = 7 };

struct BusyWorld {
  eng::World world;
  std::vector<eng::Transform*> movers;

  explicit BusyWorld(unsigned parts) {
    world.Service<eng::Screen>().SetSize(kWidth, kHeight);
    eng::Entity& cam = world.CreateEntity("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 18, -30});
    cam.transform().SetEulerAngles({40, 0, 0});
    cam.AddComponent<eng::Camera>();
    world.CreateEntity("Directional Light").AddComponent<eng::Light>();

    if (parts & kMeshes) AddCapsules();
    if (parts & kParticleSystem) AddParticles();
    if (parts & kCanvas) AddCanvas();
  }

  void AddCapsules() {
    auto zombie = std::make_shared<eng::Material>("Zombie", eng::ShaderKind::Lit, eng::Color::green());
    for (int i = 0; i < kCapsules; ++i) {
      eng::Entity& e = world.CreateEntity("Zombie");
      e.transform().SetPosition({static_cast<float>(i % 20) - 10, 1, static_cast<float>(i / 20) * 2});
      auto& r = e.AddComponent<eng::MeshRenderer>();
      r.mesh = eng::PrimitiveMesh::Capsule;
      r.sharedMaterial = zombie;
      movers.push_back(&e.transform());
    }
  }

  void AddParticles() {
    eng::Entity& sparks = world.CreateEntity("Sparks");
    auto& ps = sparks.AddComponent<eng::ParticleSystem>();
    ps.main.maxParticles = kParticles;
    ps.main.startLifetime = 1000;
    ps.main.startSpeed = 0;
    ps.Emit(kParticles);
  }

  eng::RectTransform& Widget(const std::string& name, eng::Transform& parent, eng::Vec2 at,
                             eng::Vec2 size) {
    eng::Entity& e = world.CreateEntity(name, &parent);
    auto& rt = e.AddComponent<eng::RectTransform>();
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return rt;
  }

  // A lobby-like screen: a grid of buttons with captions, bars and a few
  // big texts, about what the game's busiest panel shows.
  void AddCanvas() {
    eng::Entity& root = world.CreateEntity("Canvas");
    root.AddComponent<eng::Canvas>();
    auto& rootRect = root.AddComponent<eng::RectTransform>();
    rootRect.anchorMin = {0, 0};
    rootRect.anchorMax = {1, 1};
    rootRect.sizeDelta = {0, 0};
    for (int i = 0; i < 40; ++i) {
      const eng::Vec2 at{static_cast<float>(i % 5) * 200 - 400, static_cast<float>(i / 5) * 200 - 700};
      eng::RectTransform& button = Widget("Button", root.transform(), at, {180, 180});
      button.entity().AddComponent<eng::Image>().color = eng::Color{0.2f, 0.2f, 0.25f, 1};
      eng::RectTransform& caption = Widget("Caption", button.transform(), {0, -60}, {170, 50});
      caption.entity().AddComponent<eng::Label>().text = "Skin " + std::to_string(i);
      eng::RectTransform& bar = Widget("Bar", button.transform(), {0, 70}, {160, 20});
      auto& fill = bar.entity().AddComponent<eng::Image>();
      fill.type = eng::ImageType::Filled;
      fill.SetFillAmount(static_cast<float>(i % 10) / 10);
    }
    for (int i = 0; i < 4; ++i) {
      eng::RectTransform& title = Widget("Title", root.transform(), {0, 850 - i * 90.0f}, {1000, 80});
      auto& label = title.entity().AddComponent<eng::Label>();
      label.text = "LEVEL " + std::to_string(i + 1);
      label.fontSize = 72;
    }
  }

  void Move(int frame) {
    const float t = static_cast<float>(frame) * (1.0f / 60);
    for (size_t i = 0; i < movers.size(); ++i) {
      eng::Vec3 p = movers[i]->localPosition();
      p.y = 1 + 0.5f * std::sin(t + static_cast<float>(i));
      movers[i]->SetLocalPosition(p);
    }
  }
};

template <class Step>
void RunFrames(benchmark::State& state, Step step) {
  int frame = 0;
  for (int i = 0; i < 3; ++i) step(frame++);  // warm the lists up
  const long before = bench::AllocationCount();
  for (auto _ : state) step(frame++);
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                       static_cast<double>(state.iterations());
}

// Each part alone through the same bridge call the window makes.
void BM_SceneMeshes(benchmark::State& state) {
  BusyWorld busy(kMeshes);
  eng::RenderList list;
  RunFrames(state, [&](int frame) {
    busy.Move(frame);
    eng::BuildRenderList(busy.world, kWidth, kHeight, list);
    benchmark::DoNotOptimize(list.items.data());
  });
  state.counters["items"] = static_cast<double>(list.items.size());
}

void BM_SceneParticles(benchmark::State& state) {
  BusyWorld busy(kParticleSystem);
  eng::RenderList list;
  RunFrames(state, [&](int) {
    eng::BuildRenderList(busy.world, kWidth, kHeight, list);
    benchmark::DoNotOptimize(list.particles.data());
  });
  state.counters["particles"] =
      list.particles.empty() ? 0 : static_cast<double>(list.particles[0].particles.size());
}

void BM_Canvas(benchmark::State& state) {
  BusyWorld busy(kCanvas);
  eng::RenderList list;
  RunFrames(state, [&](int) {
    eng::BuildRenderList(busy.world, kWidth, kHeight, list);
    benchmark::DoNotOptimize(list.canvas.order.data());
  });
  state.counters["canvas_entries"] = static_cast<double>(list.canvas.order.size());
}

// The whole frame description, as the window builds it every frame.
void BM_FullRenderList(benchmark::State& state) {
  BusyWorld busy(kAll);
  eng::RenderList list;
  RunFrames(state, [&](int frame) {
    busy.Move(frame);
    eng::BuildRenderList(busy.world, kWidth, kHeight, list);
    benchmark::DoNotOptimize(list.items.data());
  });
}

// A crowd: range(0) levels per character (1: the mesh is on the root; 3:
// root, body, mesh); range(1) is 1 when every root walks each frame, as a
// character does, and 0 for a crowd standing still.
void BM_SceneCrowd(benchmark::State& state) {
  constexpr int kCrowd = 4000;
  const int levels = static_cast<int>(state.range(0));
  const bool walking = state.range(1) != 0;
  BusyWorld busy(0);
  auto skin = std::make_shared<eng::Material>("Crowd", eng::ShaderKind::Lit, eng::Color::green());
  std::vector<eng::Transform*> roots;
  for (int i = 0; i < kCrowd; ++i) {
    eng::Entity& root = busy.world.CreateEntity("Walker");
    root.transform().SetPosition({static_cast<float>(i % 64) - 32, 0, static_cast<float>(i / 64)});
    eng::Entity* leaf = &root;
    for (int level = 1; level < levels; ++level) {
      leaf = &busy.world.CreateEntity(level == 1 ? "Body" : "Mesh", &leaf->transform());
      leaf->transform().SetLocalPosition({0, 0.5f, 0});
      leaf->transform().SetLocalScale({0.9f, 0.9f, 0.9f});
    }
    auto& r = leaf->AddComponent<eng::MeshRenderer>();
    r.mesh = eng::PrimitiveMesh::Capsule;
    r.sharedMaterial = skin;
    roots.push_back(&root.transform());
  }
  eng::RenderList list;
  RunFrames(state, [&](int frame) {
    const float t = static_cast<float>(frame) * (1.0f / 60);
    for (size_t i = 0; walking && i < roots.size(); ++i) {
      eng::Vec3 p = roots[i]->localPosition();
      p.x += 0.01f * std::sin(t + static_cast<float>(i));
      roots[i]->SetLocalPosition(p);
      roots[i]->SetLocalEulerAngles({0, t * 30 + static_cast<float>(i), 0});
    }
    eng::BuildRenderList(busy.world, kWidth, kHeight, list);
    benchmark::DoNotOptimize(list.items.data());
  });
  state.counters["items"] = static_cast<double>(list.items.size());
  state.counters["per_item"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(list.items.size()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_SceneMeshes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneCrowd)
    ->ArgNames({"levels", "walking"})
    ->ArgsProduct({{1, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneParticles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Canvas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRenderList)->Unit(benchmark::kMillisecond);

}  // namespace
