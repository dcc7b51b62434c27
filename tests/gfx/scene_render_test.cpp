// The camera pass: lighting, shadows, instancing, block faces, stand-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "tests/gfx/gfx_fixture.h"

namespace eng::testing {
namespace {

class SceneRenderTest : public GfxTest {
 protected:
  // The item keeps the material's address, so the material must outlive the list. Mat4::TRS takes
  // rotation before scale, the reverse of this helper's parameters.
  static DrawItem Item(PrimitiveMesh mesh, Material& m, Vec3 at, Vec3 scale = Vec3::one(),
                       Quat rot = Quat::identity()) {
    return {&BuiltinMesh(mesh), &m, Mat4::TRS(at, rot, scale), true};
  }
};

TEST_F(SceneRenderTest, LitCubeOnPlaneCastsAShadow) {
  Material ground("Ground", ShaderKind::Lit, {0.8f, 0.8f, 0.8f, 1});
  Material red("Red", ShaderKind::Lit, {0.9f, 0.1f, 0.1f, 1});
  RenderList list;
  list.camera = LookAt({0, 7, -7}, {0, 0, 0});
  // Light travels towards +x and down, so the cube's shadow lies on +x.
  list.light = {.direction = {1, -1, 0}, .color = Color::white(), .intensity = 0.8f,
                .ambient = {0.2f, 0.2f, 0.2f, 1}};
  // The order matters: the cube is items[1], and the steps below switch its shadow on and off by
  // that index.
  list.items = {Item(PrimitiveMesh::Plane, ground, {0, 0, 0}),
                Item(PrimitiveMesh::Cube, red, {0, 0.5f, 0})};

  Draw(list, 320, 240);
  EXPECT_GT(CountDiffering({0, 0, 0, 255}, 0, 0, 320, 240), 320 * 240 / 4);

  // The cube's top edge at x = 0.5, y = 1 is carried by light along (1, -1, 0) to x = 1.5 on the
  // ground. The shadow therefore lies between 0.5 and 1.5, and 1.1 is inside it but clear of the
  // cube, while -3 is on the lit side.
  const Vec2 lit = ToScreen(list.camera, {-3, 0, 2});
  const Vec2 shade = ToScreen(list.camera, {1.1f, 0, 0});
  const Vec2 cube = ToScreen(list.camera, {0, 1, 0});
  // 0.8 * (0.2 ambient + 0.8 * cos 45°) ≈ 0.61; in shadow only the ambient: 0.16.
  const Rgba litPx = Pixel(static_cast<int>(lit.x), static_cast<int>(lit.y));
  // Pixels run from 0 to 255: 0.613 * 255 is about 156 for lit ground, and 0.16 * 255 about 41 for
  // shaded ground. The tolerance of 12 is far smaller than the gap between them.
  EXPECT_NEAR(litPx.r, 156, 12);
  EXPECT_NEAR(litPx.g, 156, 12);
  const Rgba shadePx = Pixel(static_cast<int>(shade.x), static_cast<int>(shade.y));
  EXPECT_NEAR(shadePx.r, 41, 12);
  const Rgba cubePx = Pixel(static_cast<int>(cube.x), static_cast<int>(cube.y));
  EXPECT_GT(cubePx.r, 2 * cubePx.g);

  // The dark patch is the shadow, not the plane's own shading.
  list.items[1].castShadows = false;
  // Drawn without a size, the frame stays 320 by 240, so the screen points worked out above still
  // hold.
  Draw(list);
  EXPECT_NEAR(Pixel(static_cast<int>(shade.x), static_cast<int>(shade.y)).r, litPx.r, 12);
  // The plane is the one caster left, which makes one call.
  EXPECT_EQ(renderer_->stats().shadowDrawCalls, 1);

  list.shadowDistance = 0;  // shadows off for the frame
  // The cube casts again here, so the zero below can come only from the shadow distance.
  list.items[1].castShadows = true;
  Draw(list);
  EXPECT_EQ(renderer_->stats().shadowDrawCalls, 0);
  EXPECT_NEAR(Pixel(static_cast<int>(shade.x), static_cast<int>(shade.y)).r, litPx.r, 12);
}

TEST_F(SceneRenderTest, DrawCallsFollowMeshMaterialPairsNotEntities) {
  Material a("A"), b("B", ShaderKind::Unlit);
  struct Case {
    int materials, meshes, expectedCalls;
  };
  // The third number is materials times meshes: with two of each, the four pairs need four calls
  // for the thousand items.
  for (Case c : {Case{1, 1, 1}, Case{2, 1, 2}, Case{2, 2, 4}}) {
    RenderList list;
    list.camera = LookAt({0, 30, -30}, {0, 0, 0});
    for (int i = 0; i < 1000; ++i) {
      // The material follows i % 2 and the mesh (i / 2) % 2, so they vary independently: i = 0 to
      // 3 gives a cube, b cube, a sphere, b sphere. Taking both from i % 2 would produce two pairs
      // instead of four.
      Material& m = (c.materials == 2 && i % 2) ? b : a;
      const PrimitiveMesh mesh = (c.meshes == 2 && (i / 2) % 2) ? PrimitiveMesh::Sphere
                                                                 : PrimitiveMesh::Cube;
      // The digits of i place the items in a 10 by 10 by 10 grid with a spacing of 1.5: i = 234
      // has x digit 4, z digit 3 and y digit 2. The whole grid has to fit the view, as the count
      // of 1000 instances leaves no room for culling.
      list.items.push_back(Item(mesh, m, {static_cast<float>(i % 10 - 5) * 1.5f,
                                          static_cast<float>(i / 100) * 1.5f,
                                          static_cast<float>((i / 10) % 10 - 5) * 1.5f}));
    }
    Draw(list, 160, 120);
    const RenderStats& s = renderer_->stats();
    EXPECT_EQ(s.sceneDrawCalls, c.expectedCalls) << c.materials << " materials, " << c.meshes << " meshes";
    EXPECT_EQ(s.instances, 1000);
    // Shadow calls depend on the mesh alone: two materials on one mesh take two scene calls but
    // one shadow call.
    EXPECT_EQ(s.shadowDrawCalls, c.meshes);
  }
}

TEST_F(SceneRenderTest, ManyCopiesOfASmallMeshLookAsEachDoesAlone) {
  // Enough copies of a tiny mesh are merged into one stream on the CPU; one
  // copy alone is drawn instanced. Colour copies of one material share a call.
  Material ground("Ground", ShaderKind::Lit, {0.8f, 0.8f, 0.8f, 1});
  const Material base("Base");
  const Color colours[] = {{0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.9f, 0.1f, 1}, {0.1f, 0.1f, 0.9f, 1},
                           {0.9f, 0.9f, 0.1f, 1}, {0.1f, 0.9f, 0.9f, 1}, {0.9f, 0.1f, 0.9f, 1}};
  std::vector<std::shared_ptr<Material>> copies;
  for (const Color& c : colours) {
    // Each clone is a Material object of its own with its own colour, so sharing a call cannot
    // rest on the items pointing at one object.
    copies.push_back(base.Clone());
    copies.back()->SetColor(c);
  }
  RenderList all;
  all.camera = LookAt({0, 9, -9}, {0, 0, 0});
  all.light.direction = {0.4f, -1, 0.3f};
  all.items.push_back(Item(PrimitiveMesh::Plane, ground, {}));
  std::vector<Vec3> tops;
  for (size_t i = 0; i < copies.size(); ++i) {
    // Centres are at least 2.5 apart and corners reach 0.9 from them, which leaves gaps of about
    // 0.7. Light moves 0.5 sideways over a cube's height of 1, so no cube shades its neighbour and
    // the samples can match those of a cube drawn alone.
    const Vec3 at{-3.75f + 2.5f * static_cast<float>(i % 3), 0.5f, -1.5f + 3 * static_cast<float>(i / 3)};
    const Quat turn = Quat::Euler(0, 20 * static_cast<float>(i), 0);
    all.items.push_back(Item(PrimitiveMesh::Cube, *copies[i], at, {1, 1, 1.5f}, turn));
    // The top and the face towards the camera: both colour and light show.
    tops.push_back(at + Vec3{0, 0.5f, 0});
    tops.push_back(at + turn * Vec3{0, 0.1f, -0.74f});
  }
  Draw(all, 320, 240);
  // One call draws the plane and one all six cubes; the seven instances are the same objects
  // counted singly.
  EXPECT_EQ(renderer_->stats().sceneDrawCalls, 2);
  EXPECT_EQ(renderer_->stats().instances, 7);
  std::vector<Rgba> together;
  for (const Vec3& top : tops) {
    const Vec2 p = ToScreen(all.camera, top);
    together.push_back(Pixel(static_cast<int>(p.x), static_cast<int>(p.y)));
  }
  for (size_t i = 0; i < tops.size(); ++i) {
    RenderList alone = all;
    // Each cube added two samples, so sample i belongs to cube i / 2, and the plane in front
    // shifts that by one: sample 5 is cube 2, items[3]. Plane, camera and light stay the same, so
    // the other cubes are the only difference.
    alone.items = {all.items[0], all.items[i / 2 + 1]};
    Draw(alone);
    const Vec2 p = ToScreen(all.camera, tops[i]);
    const Rgba px = Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_NEAR(px.r, together[i].r, 6) << "sample " << i;
    EXPECT_NEAR(px.g, together[i].g, 6) << "sample " << i;
    EXPECT_NEAR(px.b, together[i].b, 6) << "sample " << i;
    // The ground is grey, with nearly equal channels, so a spread above 40 shows that the sample
    // hit a coloured cube. Without this check, two samples that both missed would agree and pass.
    EXPECT_GT(std::max({px.r, px.g, px.b}), std::min({px.r, px.g, px.b}) + 40) << "sample " << i << " shows its colour";
  }
}

TEST_F(SceneRenderTest, ItemsOutsideTheViewAreCulled) {
  Material m("M");
  RenderList list;
  list.camera = LookAt({0, 0, -10}, {0, 0, 0});
  // The camera looks along +z from z = -10. The first cube is in view, the second lies behind the
  // camera, and the third is far to the side: at that depth the view reaches about 7.7 from the
  // centre.
  list.items = {Item(PrimitiveMesh::Cube, m, {0, 0, 0}), Item(PrimitiveMesh::Cube, m, {0, 0, -30}),
                Item(PrimitiveMesh::Cube, m, {80, 0, 0})};
  Draw(list, 160, 120);
  EXPECT_EQ(renderer_->stats().instances, 1);
  EXPECT_EQ(renderer_->stats().culled, 2);
}

TEST_F(SceneRenderTest, BlockShowsTopFromAboveAndSidesFromTheSide) {
  Material block("Block", ShaderKind::Block);
  block.SetTexture(kTopTex, MakeSolidTexture("top", Color::green()));
  block.SetTexture(kSideTex, MakeSolidTexture("side", Color::red()));
  block.SetTexture(kSide2Tex, MakeSolidTexture("side2", Color::blue()));
  struct Case {
    const char* view;
    Vec3 eye;
    int channel;  // 0 red (_Side), 1 green (_Top), 2 blue (_Side2)
  };
  // The eye above is moved by 0.01 in z because an exactly vertical view has no defined heading.
  const Case cases[] = {
      {"above", {0, 6, 0.01f}, 1},
      {"from +x", {6, 0, 0}, 0},
      {"from -z", {0, 0, -6}, 2},
  };
  for (const Case& c : cases) {
    RenderList list;
    list.camera = LookAt(c.eye, {0, 0, 0}, 40);
    // All ambient, so each face shows its texture's colour unchanged.
    list.light = {.direction = {0, -1, 0}, .intensity = 0, .ambient = Color::white()};
    // Scaled and turned by a right angle: the choice follows world normals.
    list.items = {Item(PrimitiveMesh::Cube, block, {0, 0, 0}, {2, 1, 2}, Quat::Euler(0, 90, 0))};
    Draw(list, 120, 120);
    const Rgba p = Pixel(60, 60);
    const int dominant = p.r > p.g && p.r > p.b ? 0 : p.g > p.b ? 1 : 2;
    // The quarter turn brings the mesh's own z faces round to world x. If faces were chosen by the
    // mesh's normals, red and blue would swap and both side views would fail.
    EXPECT_EQ(dominant, c.channel) << c.view << ": " << p.r << "," << p.g << "," << p.b;
    EXPECT_GT(std::max({p.r, p.g, p.b}), 240) << c.view;
  }
}

// A block whose faces share textures (one on every face, as the ground; one
// on both kinds of side, as the map's blocks) is drawn by a program that
// samples fewer of them; the picture must be the three-texture block's to
// the last pixel: the same filtering far off, light, shadow and uv tiling.
TEST_F(SceneRenderTest, ABlockWhoseFacesShareTexturesLooksAsABlock) {
  const auto checker = [](const char* name, Color a) {
    return MakeCheckerTexture(name, a, {0.2f, 0.5f, 0.3f, 1}, 64, 4);
  };
  const Color sand{0.9f, 0.8f, 0.3f, 1}, brick{0.7f, 0.3f, 0.2f, 1};
  const std::shared_ptr<Texture> one = checker("one", sand), bricks = checker("bricks", brick);
  const auto block = [](const char* name, std::shared_ptr<Texture> top, std::shared_ptr<Texture> side,
                        std::shared_ptr<Texture> side2) {
    auto m = std::make_shared<Material>(name, ShaderKind::Block);
    m->SetTexture(kTopTex, std::move(top));
    m->SetTexture(kSideTex, std::move(side));
    m->SetTexture(kSide2Tex, std::move(side2));
    return m;
  };
  auto mainOnly = std::make_shared<Material>("MainOnly", ShaderKind::Block);
  mainOnly->SetTexture(kMainTex, one);
  struct Case {
    const char* what;
    std::shared_ptr<Material> shared, separate;  // separate: alike textures, not one
  };
  const Case cases[] = {
      {"one texture on every face", block("Shared", one, one, one),
       block("Separate", checker("a", sand), checker("b", sand), checker("c", sand))},
      {"only _MainTex", mainOnly, block("Separate", checker("a", sand), checker("b", sand), checker("c", sand))},
      {"one texture on both sides", block("Sides", one, bricks, bricks),
       block("Separate", one, checker("b", brick), checker("c", brick))},
  };
  Material red("Red", ShaderKind::Lit, {0.9f, 0.1f, 0.1f, 1});
  const auto picture = [&](Material& ground) {
    ground.textureScale = {6, 6};
    ground.textureOffset = {0.25f, 0};
    RenderList list;
    list.camera = LookAt({0, 4, -9}, {0, 0, 4});
    list.light = {.direction = {1, -1, 0.5f}, .intensity = 0.8f, .ambient = {0.3f, 0.3f, 0.3f, 1}};
    list.items = {Item(PrimitiveMesh::Cube, ground, {0, -0.5f, 10}, {14, 1, 30}),
                  Item(PrimitiveMesh::Cube, ground, {-2, 0.75f, 1}, {1.5f, 1.5f, 1.5f}, Quat::Euler(0, 30, 0)),
                  Item(PrimitiveMesh::Cube, ground, {2.5f, 1, 3}, {1, 2, 1}, Quat::Euler(0, -50, 0)),
                  Item(PrimitiveMesh::Cube, red, {1, 0.5f, 0})};
    Draw(list, 200, 150);
    return pixels_;
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> expected = picture(*c.separate);
    EXPECT_GT(CountDiffering({0, 0, 0, 255}, 0, 0, 200, 150), 200 * 150 / 2) << c.what;
    const std::vector<uint8_t> drawn = picture(*c.shared);
    ASSERT_EQ(drawn.size(), expected.size());
    size_t differing = 0;
    for (size_t b = 0; b < drawn.size(); ++b) differing += drawn[b] != expected[b];
    EXPECT_EQ(differing, 0u) << c.what;
  }
}

// A decal is drawn only over its receivers: a ground ring wider than the
// ground stays off the sky beyond it and off a wall standing on it.
TEST_F(SceneRenderTest, ADecalCoversOnlyTheReceiversNearestTheCamera) {
  Material ground("Ground", ShaderKind::Unlit, {0.2f, 0.2f, 0.2f, 1});
  ground.decal = DecalRole::Receiver;
  Material wall("Wall", ShaderKind::Unlit, {0.2f, 0.2f, 0.9f, 1});
  Material ring("Ring", ShaderKind::Unlit, {1, 0, 0, 0.5f});
  ring.decal = DecalRole::Decal;
  RenderList list;
  list.camera = LookAt({0, 8, -6}, {0, 0, 0});
  list.light = {.direction = {0, -1, 0}, .intensity = 0, .ambient = Color::white()};
  // The plane spans 10 units; the ring, a flat disc just above it, 16. The
  // wall rises through the ring on the near side.
  list.items = {Item(PrimitiveMesh::Plane, ground, {0, 0, 0}),
                Item(PrimitiveMesh::Cube, wall, {0, 1, -2}, {3, 2, 0.5f}),
                Item(PrimitiveMesh::Cylinder, ring, {0, 0.05f, 0}, {16, 0.01f, 16})};
  Draw(list, 200, 160);
  const auto at = [&](Vec3 world) {
    const Vec2 p = ToScreen(list.camera, world);
    return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  const Rgba onGround = at({3, 0, 2});
  EXPECT_GT(onGround.r, onGround.g + 60) << "the ring is missing from the ground";
  const Rgba beyond = at({0, 0, 7.5f});  // past the plane's far edge, inside the ring
  EXPECT_LT(beyond.r, 20) << "the ring spilled over the sky";
  const Rgba onWall = at({0, 1.5f, -2.25f});
  EXPECT_LT(onWall.r, 80) << "the ring was drawn over the wall";
  EXPECT_GT(onWall.b, 200);
}

TEST_F(SceneRenderTest, MissingTextureShowsACheckerAndLogsTheFile) {
  // The capture has to exist before the load, which is when the error is logged.
  LogCapture log;
  Material m("Wall", ShaderKind::Unlit);
  m.SetTexture(kMainTex, LoadTexture("/nonexistent/brick_wall.png"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/brick_wall.png"));

  RenderList list;
  list.camera = LookAt({0, 0, -1}, {0, 0, 0}, 60);
  // Green counts as neither magenta nor black, so any background showing through cannot help
  // either total. At distance 1 the view is about 1.15 high, and the 4 by 4 quad covers it.
  list.camera.clearColor = {0, 1, 0, 1};
  list.items = {Item(PrimitiveMesh::Quad, m, {0, 0, 0}, {4, 4, 1})};
  Draw(list, 128, 128);
  int magenta = 0, black = 0;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const Rgba p = Pixel(x, y);
      magenta += p.r > 200 && p.g < 40 && p.b > 200;
      black += p.r < 40 && p.g < 40 && p.b < 40;
    }
  }
  EXPECT_GT(magenta, 128 * 128 / 4);
  EXPECT_GT(black, 128 * 128 / 4);
}

TEST_F(SceneRenderTest, EditedTexturesAndSharedMaterialsShowNextFrame) {
  auto tex = MakeSolidTexture("paint", Color::red());
  auto shared = std::make_shared<Material>("Shared", ShaderKind::Unlit);
  shared->SetTexture(kMainTex, tex);
  auto own = shared->Clone();
  RenderList list;
  list.camera = LookAt({0, 0, -3}, {0, 0, 0}, 60);
  list.items = {Item(PrimitiveMesh::Cube, *shared, {-0.8f, 0, 0}),
                Item(PrimitiveMesh::Cube, *own, {0.8f, 0, 0})};
  // This first draw makes the renderer use the red texture, so the edit below must reach one it
  // has already drawn with.
  Draw(list, 160, 80);
  // The points lie on the front faces, half a unit nearer the camera than the centres. Row 40 is
  // the middle of the 80 rows.
  const Vec2 left = ToScreen(list.camera, {-0.8f, 0, -0.5f}), right = ToScreen(list.camera, {0.8f, 0, -0.5f});
  EXPECT_GT(Pixel(static_cast<int>(left.x), 40).r, 200);

  tex->SetPixel(0, 0, Color::blue());  // both use the texture: both turn blue
  own->SetColor({1, 1, 0, 1});         // only the copy is tinted
  Draw(list);
  const Rgba l = Pixel(static_cast<int>(left.x), 40), r = Pixel(static_cast<int>(right.x), 40);
  // The left cube stays pure blue, which shows that tinting the clone left the shared material
  // alone. On the right, blue (0, 0, 1) times yellow (1, 1, 0) is black, so both channels checked
  // there are dark.
  EXPECT_GT(l.b, 200);
  EXPECT_LT(l.r, 40);
  EXPECT_LT(r.b, 40);  // blue times yellow
  EXPECT_EQ(r.r, 0);
}

}  // namespace
}  // namespace eng::testing
