#include "engine/render/components/occlusion_fade.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world_api.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/material.h"

namespace eng {
namespace {

// A camera at the origin looking along +z at a target 10 units ahead; boxes
// on layer 10 either on the line or beside it.
class OcclusionFadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Entity& cam = world.CreateEntity("Camera");
    fade = &cam.AddComponent<OcclusionFade>();
    fade->layers = {10};
    fade->targetOffset = {0, 0, 0};
    fade->fadeSeconds = 0.1f;
    Entity& t = world.CreateEntity("Target");
    t.transform().SetLocalPosition({0, 0, 10});
    target = &t.transform();
    fade->target = target;
    shared = std::make_shared<Material>("Wall", ShaderKind::Block, Color{0.5f, 0.5f, 0.5f, 1});
  }

  MeshRenderer& Box(Vec3 at, int layer = 10) {
    Entity& e = world.CreateEntity("Box");
    e.SetLayer(layer);
    e.transform().SetLocalPosition(at);
    e.transform().SetLocalScale({2, 2, 1});
    auto& r = e.AddComponent<MeshRenderer>();
    r.sharedMaterial = shared;
    return r;
  }

  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) world.Tick(1.0f / 60);
  }

  World world;
  OcclusionFade* fade = nullptr;
  Transform* target = nullptr;
  std::shared_ptr<Material> shared;
};

TEST_F(OcclusionFadeTest, WhatHidesTheTargetFadesAndComesBackToItsSharedMaterial) {
  MeshRenderer& between = Box({0, 0, 5});
  MeshRenderer& beside = Box({4, 0, 5});
  MeshRenderer& otherLayer = Box({0, 0.5f, 6}, 9);
  MeshRenderer& behind = Box({0, 0, 14});
  Seconds(0.5f);
  EXPECT_NEAR(between.renderMaterial()->color.a, fade->fadedAlpha, 1e-4f);
  EXPECT_FLOAT_EQ(between.renderMaterial()->color.r, 0.5f) << "only the alpha changes";
  for (MeshRenderer* r : {&beside, &otherLayer, &behind}) {
    EXPECT_FALSE(r->hasOwnMaterial());
    EXPECT_EQ(r->renderMaterial(), shared.get());
  }
  EXPECT_EQ(shared->color.a, 1) << "the shared material is never touched";

  // The target steps aside: the box fades back and shares again.
  target->SetLocalPosition({-5, 0, 10});
  Seconds(0.05f);
  const float halfway = between.renderMaterial()->color.a;
  EXPECT_GT(halfway, fade->fadedAlpha);
  EXPECT_LT(halfway, 1);
  Seconds(0.5f);
  EXPECT_FALSE(between.hasOwnMaterial());
  EXPECT_EQ(between.renderMaterial(), shared.get());
  EXPECT_EQ(fade->fadedCount(), 0u);
}

TEST_F(OcclusionFadeTest, NoTargetOrADestroyedBoxLeavesNothingFaded) {
  MeshRenderer& between = Box({0, 0, 5});
  MeshRenderer& gone = Box({0, 0, 3});
  Seconds(0.3f);
  ASSERT_EQ(fade->fadedCount(), 2u);
  world.Destroy(gone.entity());
  fade->target.reset();
  Seconds(0.5f);
  EXPECT_EQ(fade->fadedCount(), 0u);
  EXPECT_EQ(between.renderMaterial(), shared.get());
}

// A wall faded before keeps its copy for the next fade; that copy must follow
// whatever the shared material has become since, whether the change bumped
// its version (a colour, a texture) or not (a plain field).
TEST_F(OcclusionFadeTest, AFadeAgainShowsTheSharedMaterialAsItIsNow) {
  MeshRenderer& between = Box({0, 0, 5});
  auto fadeOutAndBack = [&] {
    target->SetLocalPosition({0, 0, 10});
    Seconds(0.5f);
    const Material seen = *between.renderMaterial();
    target->SetLocalPosition({-5, 0, 10});
    Seconds(0.5f);
    EXPECT_EQ(between.renderMaterial(), shared.get());
    return seen;
  };
  fadeOutAndBack();
  shared->textureScale = {4, 4};
  EXPECT_EQ(fadeOutAndBack().textureScale.x, 4);

  shared->SetColor({0.2f, 0.9f, 0.3f, 1});
  auto tex = std::make_shared<Texture>("Top", 1, 1);
  shared->SetTexture(kTopTex, tex);
  const Material seen = fadeOutAndBack();
  EXPECT_FLOAT_EQ(seen.color.g, 0.9f);
  EXPECT_NEAR(seen.color.a, fade->fadedAlpha, 1e-4f);
  EXPECT_EQ(seen.GetTexture(kTopTex), tex);
  EXPECT_EQ(shared->color.a, 1) << "the shared material is never touched";
}

}  // namespace
}  // namespace eng
