// A wall the horde keeps running behind fades out and back again and again:
// after its first fade it takes no new material, however often it repeats.
#include <gtest/gtest.h>

#include <memory>

#include "bench/alloc_counter.h"
#include "engine/core/world_api.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/components/occlusion_fade.h"
#include "engine/render/material.h"

namespace game {
namespace {

TEST(OcclusionFadeAllocations, FadingTheSameWallAgainAllocatesNothing) {
  eng::World world;
  eng::Entity& cam = world.CreateEntity("Camera");
  auto& fade = cam.AddComponent<eng::OcclusionFade>();
  fade.layers = {10};
  fade.targetOffset = {0, 0, 0};
  fade.fadeSeconds = 0.1f;
  eng::Entity& target = world.CreateEntity("Target");
  fade.target = &target.transform();
  eng::Entity& wall = world.CreateEntity("Wall");
  wall.SetLayer(10);
  wall.transform().SetLocalPosition({0, 0, 5});
  wall.transform().SetLocalScale({2, 2, 1});
  auto& r = wall.AddComponent<eng::MeshRenderer>();
  auto shared = std::make_shared<eng::Material>("Wall", eng::ShaderKind::Block, eng::Color::white());
  r.sharedMaterial = shared;

  // Behind the wall, then beside it: one fade out and back.
  auto cycle = [&] {
    target.transform().SetLocalPosition({0, 0, 10});
    for (int i = 0; i < 30; ++i) world.Tick(1.0f / 60);
    const bool faded = r.renderMaterial() != shared.get() && r.renderMaterial()->color.a < 1;
    target.transform().SetLocalPosition({-6, 0, 10});
    for (int i = 0; i < 30; ++i) world.Tick(1.0f / 60);
    return faded && r.renderMaterial() == shared.get();
  };
  ASSERT_TRUE(cycle());
  const long before = bench::AllocationCount();
  for (int n = 0; n < 3; ++n) EXPECT_TRUE(cycle()) << "cycle " << n;
  EXPECT_EQ(bench::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace game
