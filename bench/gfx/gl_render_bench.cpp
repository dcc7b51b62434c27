// Frame cost of the GL backend under the software rasteriser: a map of
// blocks, 300 moving capsule characters, 2,000 live particles and a full
// canvas at 540x960, offscreen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include <epoxy/gl.h>

#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/offscreen_context.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_list.h"

namespace eng {
namespace {

constexpr int kWarmUpFrames = 30;

// Owns the materials, the texture and the render list built from them. The list holds raw pointers
// into this object (&ground, &block, sprite.get()), so a copied or moved BenchScene would leave
// its list pointing at the old one. The constructor fixes the item and particle counts; Animate
// then only rewrites entries in place.
struct BenchScene {
  Material ground{"Ground", ShaderKind::Lit, {0.55f, 0.65f, 0.45f, 1}};
  Material block{"Block", ShaderKind::Block};
  Material zombie{"Zombie", ShaderKind::Lit, {0.3f, 0.7f, 0.3f, 1}};
  Material player{"Player", ShaderKind::Lit, {0.2f, 0.4f, 0.9f, 1}};
  Material smoke{"Smoke", ShaderKind::Particle};
  std::shared_ptr<Texture> sprite = MakeSolidTexture("Sprite", Color::white(), 8, 8);
  RenderList list;
  // Index in list.items of the first moving capsule; everything before it is static. It is 101
  // here: the ground plus 25 * 2 * 2 wall cubes.
  size_t firstCharacter = 0;

  BenchScene() {
    block.SetTexture(kTopTex, MakeCheckerTexture("Top", {0.3f, 0.8f, 0.3f, 1}, {0.2f, 0.6f, 0.2f, 1}));
    block.SetTexture(kSideTex, MakeCheckerTexture("Side", {0.6f, 0.4f, 0.2f, 1}, {0.5f, 0.3f, 0.1f, 1}));
    smoke.SetTexture(kMainTex, MakeSolidTexture("Puff", {1, 1, 1, 0.6f}, 16, 16));
    list.camera.position = {0, 18, -16};
    // The view direction is (0, -18, 18), so the camera looks down at 45 degrees.
    list.camera.rotation = Quat::LookRotation(Vec3{0, 0, 2} - list.camera.position);
    list.camera.fieldOfView = 60;
    // Same size as the offscreen context and the Render call; change all three together.
    list.camera.viewportWidth = 540;
    list.camera.viewportHeight = 960;
    list.items.push_back({&BuiltinMesh(PrimitiveMesh::Plane), &ground,
                          Mat4::TRS({}, {}, {4, 1, 4}), false});
    // A ring of wall blocks around the arena and a few obstacles inside.
    for (int i = -12; i <= 12; ++i) {
      for (float z : {-12.f, 12.f}) {
        list.items.push_back({&BuiltinMesh(PrimitiveMesh::Cube), &block,
                              Mat4::TRS({static_cast<float>(i), 0.5f, z}, {}, Vec3::one()), true});
        list.items.push_back({&BuiltinMesh(PrimitiveMesh::Cube), &block,
                              Mat4::TRS({z, 0.5f, static_cast<float>(i)}, {}, Vec3::one()), true});
      }
    }
    firstCharacter = list.items.size();
    // The identity matrices are placeholders, so Animate has to run before the first Render. The
    // count of 300 is repeated in Animate's loop.
    for (int i = 0; i < 300; ++i)
      list.items.push_back({&BuiltinMesh(PrimitiveMesh::Capsule), i == 0 ? &player : &zombie,
                            Mat4::Identity(), true});
    ParticleBatch batch{&smoke, {}};
    batch.particles.resize(2000);
    // The batch is copied into the list, so later updates must go through list.particles[0].
    list.particles.push_back(batch);
    for (int i = 0; i < 20; ++i) {
      // Four rows of five panels with mixed textures and fills. For i = 7 the rectangle starts at
      // x = 220, y = 740, and the quad is textured with a horizontal fill.
      list.canvas.Add(CanvasQuad{.rect = {10.f + (i % 5) * 105.f, 800.f - (i / 5) * 60.f, 100, 50},
                                 .color = {0, 0, 0, 0.4f}, .texture = i % 2 ? sprite.get() : nullptr,
                                 .fill = i % 3 == 0 ? FillMode::Radial360 : FillMode::Horizontal,
                                 .fillAmount = 0.7f});
      list.canvas.Add(CanvasText{.text = "Score " + std::to_string(i * 1234), .pixelSize = 22,
                                 .rect = {10.f + (i % 5) * 105.f, 800.f - (i / 5) * 60.f, 100, 50},
                                 .alignH = TextAlignH::Center, .alignV = TextAlignV::Middle});
    }
  }

  void Animate(float t) {
    for (int i = 0; i < 300; ++i) {
      // The 0.37 radian offset spreads the characters around their circles. The radius runs from 2
      // to 11, inside the walls at 12, and 57.3 turns radians into degrees.
      const float a = t * 0.5f + static_cast<float>(i) * 0.37f;
      const float r = 2 + static_cast<float>(i % 10);
      list.items[firstCharacter + i].model =
          Mat4::TRS({std::cos(a) * r, 1, std::sin(a) * r}, Quat::Euler(0, a * 57.3f, 0),
                    {0.6f, 0.6f, 0.6f});
    }
    auto& particles = list.particles[0].particles;
    for (size_t i = 0; i < particles.size(); ++i) {
      const float f = static_cast<float>(i);
      // Each particle loops through a two-second life, offset by its index so that all ages are
      // present at once. At t = 0, particle 100 has life 1.3, height 2.6 and alpha 0.35.
      const float life = std::fmod(t + f * 0.013f, 2.f);
      particles[i] = {{std::sin(f) * 8, life * 2, std::cos(f * 1.3f) * 8}, 0.3f + life * 0.2f,
                      {1, 0.6f, 0.2f, 1 - life / 2}, f * 10 + t * 90};
    }
  }
};

void BM_RenderFrame540x960(benchmark::State& state) {
  OffscreenContext context;
  if (std::string error = context.Create(540, 960); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Declared after the context so that it is destroyed first, while the context still exists.
  GlRenderer renderer;
  if (!renderer.Init()) {
    state.SkipWithError(renderer.error().c_str());
    return;
  }
  BenchScene scene;
  float t = 0;
  // Scene time advances a fixed 1/60 s per call and carries on from the warm-up, so the motion
  // doesn't depend on how fast frames render.
  const auto frame = [&] {
    scene.Animate(t += 1.f / 60);
    renderer.Render(scene.list, 540, 960);
    glFinish();  // count the rasteriser's work, not just its queue
  };
  // The software rasteriser compiles a shader variant the first time each
  // state combination draws; that is a start-up cost, not a frame's.
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  double wallSeconds = 0, sceneMs = 0, canvasMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The renderer's stats are read after every frame and summed here, then averaged below. The
    // draw call, instance and triangle counters come from the last frame alone.
    sceneMs += renderer.stats().sceneMs;
    canvasMs += renderer.stats().canvasMs;
  }
  const RenderStats& s = renderer.stats();
  const auto frames = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(frames / wallSeconds);
  state.counters["scene_ms"] = sceneMs / frames;
  state.counters["canvas_ms"] = canvasMs / frames;
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["scene_calls"] = s.sceneDrawCalls;
  state.counters["instances"] = s.instances;
  state.counters["triangles"] = static_cast<double>(s.triangles);
}
// Real time is used because rasteriser work on other threads would not show in this thread's CPU
// time.
BENCHMARK(BM_RenderFrame540x960)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace eng
