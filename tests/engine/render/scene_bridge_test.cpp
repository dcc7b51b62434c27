/*
 * Exercises the step that turns a world of entities into the flat render list for one frame, along
 * with the camera, light and material behaviour it depends on. The first group of tests builds
 * entities in code, fills one reused list through BuildRenderList and compares the result with the
 * components it came from. The second group writes JSON files to a test directory and loads them
 * through the Resources service, so the same components are set up from data. A list is a
 * snapshot: after a change in the world, it has to be built again before the change can be seen.
 */
#include "engine/render/scene_bridge.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/resources.h"
#include "engine/assets/template_ref.h"
#include "engine/core/world_api.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/screen.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/light.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/material.h"
#include "engine/render/render_list.h"
#include "engine/render/render_settings.h"
#include "tests/engine/assets/asset_dir.h"

namespace eng {
namespace {

// Compares element by element with a tolerance, because the two matrices may be reached by
// different chains of float operations.
void ExpectMatrixNear(const Mat4& a, const Mat4& b) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-4f) << "element " << i;
}

// The default tolerance suits world units; callers comparing pixel coordinates pass a wider one.
void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Holds one world and one list per test. The list is reused by each Build, so leftovers from an
// earlier frame would show up as wrong counts.
class SceneBridgeTest : public ::testing::Test {
 protected:
  MeshRenderer& AddCube(const std::string& name, Transform* parent = nullptr) {
    Entity& e = world.CreateEntity(name, parent);
    return e.AddComponent<MeshRenderer>();
  }
  // Returns the fixture's own list, not a copy: a reference kept from an earlier call shows the
  // newest frame.
  RenderList& Build() {
    BuildRenderList(world, 540, 960, list);
    return list;
  }

  World world;
  RenderList list;
};

TEST_F(SceneBridgeTest, CubeBecomesOneItemWithItsWorldMatrix) {
  Entity& parent = world.CreateEntity("Parent");
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  MeshRenderer& cube = AddCube("Cube", &parent.transform());
  cube.transform().SetLocalPosition({1, 2, 3});
  cube.transform().SetLocalScale({2, 1, 0.5f});
  cube.castShadows = false;

  Build();
  ASSERT_EQ(list.items.size(), 1u);
  const DrawItem& item = list.items[0];
  // Compares addresses: the item must point at the shared built-in mesh, not at an equal copy of
  // it.
  EXPECT_EQ(item.mesh, &BuiltinMesh(PrimitiveMesh::Cube));
  EXPECT_EQ(item.material, DefaultMaterial().get());
  EXPECT_FALSE(item.castShadows);
  // The parent's turn carries the child's offset round: +z of the child ends
  // up along +x of the world.
  ExpectMatrixNear(item.model, cube.transform().localToWorldMatrix());
  // The cube's origin is its local offset (1, 2, 3) turned 90 degrees about y, which gives (3, 2,
  // -1), plus the parent's (10, 0, 0).
  ExpectNear(item.model.MultiplyPoint({0, 0, 0}), {13, 2, -1});
  // The local scale can stand in for the world scale here because the parent is turned and moved
  // but not scaled.
  ExpectMatrixNear(item.model, Mat4::TRS(cube.transform().position(), cube.transform().rotation(),
                                         {2, 1, 0.5f}));
}

// Covers three ways to be hidden: an inactive parent, an inactive entity and a disabled component.
// Only the fourth cube is left to draw.
TEST_F(SceneBridgeTest, OnlyEnabledRenderersOnActiveEntitiesAreDrawn) {
  Entity& group = world.CreateEntity("Group");
  AddCube("InGroup", &group.transform());
  MeshRenderer& inactive = AddCube("Inactive");
  MeshRenderer& disabled = AddCube("Disabled");
  MeshRenderer& shown = AddCube("Shown");
  inactive.entity().SetActive(false);
  disabled.SetEnabled(false);
  group.SetActive(false);

  Build();
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].model.m[12], shown.transform().position().x);

  // Coming back shows them again; a destroyed one is gone for good.
  group.SetActive(true);
  inactive.entity().SetActive(true);
  disabled.SetEnabled(true);
  world.Destroy(shown.entity());
  // No tick runs in this test, so the pending destruction is carried out by hand before the next
  // build.
  world.FlushDestroyed();
  EXPECT_EQ(Build().items.size(), 3u);
}

TEST_F(SceneBridgeTest, SharedMaterialReachesAllAndOwnCopyOnlyOne) {
  auto shared = std::make_shared<Material>("Zombie", ShaderKind::Lit, Color::green());
  MeshRenderer& a = AddCube("A");
  MeshRenderer& b = AddCube("B");
  a.sharedMaterial = shared;
  b.sharedMaterial = shared;

  // The edit comes after both renderers were given the material, so it reaches them only because
  // they point at the same object.
  shared->SetColor(Color::red());
  Build();
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_EQ(list.items[0].material, shared.get());
  EXPECT_EQ(list.items[1].material, shared.get());

  // Calling material() is what gives the renderer its own copy; sharedMaterial stays as it was, so
  // b and the shared colour keep their state. Items come in creation order here: index 0 is a,
  // index 1 is b.
  a.material().SetColor(Color::blue());
  EXPECT_TRUE(a.hasOwnMaterial());
  EXPECT_FALSE(b.hasOwnMaterial());
  Build();
  EXPECT_NE(list.items[0].material, shared.get());
  EXPECT_EQ(list.items[0].material->color, Color::blue());
  EXPECT_EQ(list.items[1].material, shared.get());
  EXPECT_EQ(shared->color, Color::red());
  // The copy is made once; later calls edit the same one.
  EXPECT_EQ(&a.material(), list.items[0].material);

  // A renderer with no material of its own copies the default, never edits it.
  MeshRenderer& plain = AddCube("Plain");
  // DefaultMaterial() belongs to no single renderer, so an edit that reached it would recolour
  // every renderer without a material.
  plain.material().SetColor(Color::black());
  EXPECT_EQ(DefaultMaterial()->color, Color::white());
}

TEST_F(SceneBridgeTest, CameraLightAndShadowDistanceComeFromTheWorld) {
  world.Service<RenderSettings>().shadowDistance = 25;
  // Created before the tagged camera, so picking simply the first one would give the wrong answer
  // below.
  Entity& other = world.CreateEntity("Other Camera");
  other.AddComponent<Camera>().fieldOfView = 90;
  Entity& mainCam = world.CreateEntity("Main Camera");
  mainCam.SetTag("MainCamera");
  mainCam.transform().SetPosition({0, 10, -10});
  mainCam.transform().SetEulerAngles({45, 0, 0});
  Camera& cam = mainCam.AddComponent<Camera>();
  cam.fieldOfView = 40;
  cam.farClipPlane = 200;
  cam.backgroundColor = Color::black();
  Entity& sun = world.CreateEntity("Directional Light");
  // A light shines along its forward axis; a 90 degree turn about x swings +z straight down to (0,
  // -1, 0).
  sun.transform().SetEulerAngles({90, 0, 0});
  Light& light = sun.AddComponent<Light>();
  light.intensity = 0.5f;

  Build();
  EXPECT_EQ(Camera::main(), &cam);
  EXPECT_EQ(list.camera.position, (Vec3{0, 10, -10}));
  EXPECT_EQ(list.camera.fieldOfView, 40);
  EXPECT_EQ(list.camera.farClip, 200);
  EXPECT_EQ(list.camera.clearColor, Color::black());
  EXPECT_EQ(list.camera.viewportWidth, 540);
  ExpectNear(list.light.direction, {0, -1, 0});
  EXPECT_EQ(list.light.intensity, 0.5f);
  EXPECT_EQ(list.shadowDistance, 25);

  // Without a tagged camera the first enabled one leads.
  cam.SetEnabled(false);
  // A camera must be enabled and its entity active to count, so switching off the second one as
  // well leaves none.
  EXPECT_EQ(Camera::main(), other.GetComponent<Camera>());
  other.SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(SceneBridgeTest, ScreenHelpersRoundTripThroughTheScreenSize) {
  // The camera's screen helpers take their size from the Screen service, not from a render list,
  // so it must be set before they are used.
  world.Service<Screen>().SetSize(540, 960);
  Entity& e = world.CreateEntity("Main Camera");
  e.transform().SetPosition({1, 2, 3});
  e.transform().SetEulerAngles({30, 60, 0});
  Camera& cam = e.AddComponent<Camera>();

  // The point straight ahead lands in the middle of the screen at its distance.
  const Vec3 ahead = e.transform().position() + e.transform().forward() * 7;
  // Half of 540 by 960 is (270, 480); z carries the depth in world units, not a value from 0 to 1.
  ExpectNear(cam.WorldToScreenPoint(ahead), {270, 480, 7});
  ExpectNear(cam.ViewportToWorldPoint({0.5f, 0.5f, 7}), ahead);

  // Two opposite corners and a point between them, each at a different depth, so an error in
  // aspect or depth scaling cannot cancel out.
  for (Vec3 screen : {Vec3{0, 0, 1}, Vec3{540, 960, 50}, Vec3{100, 800, 12.5f}}) {
    const Vec3 world = cam.ScreenToWorldPoint(screen);
    ExpectNear(cam.WorldToScreenPoint(world), screen, 1e-2f);
  }
  // The top edge of the viewport is half the field of view above the axis.
  const Vec3 top = e.transform().InverseTransformDirection(cam.ViewportToWorldPoint({0.5f, 1, 1}) -
                                                           e.transform().position());
  // With the camera's rotation undone and x at the centre, atan2(y, z) is the angle above the view
  // axis. It equals half of fieldOfView because that field is the vertical angle.
  EXPECT_NEAR(std::atan2(top.y, top.z) * 180 / 3.14159265f, cam.fieldOfView / 2, 1e-3f);

  // Agrees with the projection the renderer uses.
  const Vec3 p{4, -1, 20};
  // The point lies off the axis, about 11 units in front of the camera. Clip coordinates run from
  // -1 to 1 and viewport ones from 0 to 1, hence the half scale and half offset below: 0 becomes
  // 0.5.
  const Vec3 ndc = (cam.projectionMatrix() * cam.worldToCameraMatrix()).MultiplyPoint(p);
  const Vec3 vp = cam.WorldToViewportPoint(p);
  EXPECT_NEAR(vp.x, ndc.x * 0.5f + 0.5f, 1e-4f);
  EXPECT_NEAR(vp.y, ndc.y * 0.5f + 0.5f, 1e-4f);
}

TEST_F(SceneBridgeTest, LiveParticlesJoinTheFrame) {
  Entity& sparks = world.CreateEntity("Sparks");
  ParticleSystem& system = sparks.AddComponent<ParticleSystem>();
  system.Emit(5);
  Build();
  ASSERT_EQ(list.particles.size(), 1u);
  EXPECT_EQ(list.particles[0].particles.size(), 5u);

  // Refilling keeps nothing of the previous frame.
  system.Clear();
  // A system with no live particles adds no batch at all, rather than an empty one.
  EXPECT_TRUE(Build().particles.empty());
}

// The directory is declared before the world and so is destroyed after it, which keeps the files
// in place for as long as the world's Resources exist.
class RenderTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override { world.Service<Resources>().SetRoots({dir.resources()}); }
  testing::AssetDir dir;
  World world;
};

TEST_F(RenderTemplateTest, TemplatesConfigureRenderersCamerasAndLights) {
  // Written before the template is instantiated, since the Ball refers to it by its path without
  // the extension.
  dir.Write("Materials/Red.json", R"({"shader": "Lit", "color": [1, 0, 0]})");
  dir.Write("Props/Scene.json", R"({
    "name": "Scene",
    "children": [
      {"name": "Ball", "components": [{"type": "MeshRenderer", "mesh": "Sphere",
        "sharedMaterial": "@Materials/Red", "castShadows": false}]},
      {"name": "Hidden", "components": [{"type": "MeshRenderer", "enabled": false}]},
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera",
        "fieldOfView": 50, "nearClipPlane": 1, "farClipPlane": 300,
        "backgroundColor": [0, 0, 0]}]},
      {"name": "Directional Light", "components": [{"type": "Light", "intensity": 0.8,
        "color": [1, 1, 0.9], "ambientColor": [0.2, 0.2, 0.3], "castShadows": true}]}
    ]})");
  Entity* root = Instantiate(TemplateRef("@Props/Scene"));
  ASSERT_NE(root, nullptr);
  RenderList list;
  BuildRenderList(world, 540, 960, list);
  // Two renderers are in the template, but the hidden one is disabled, so only the ball is drawn.
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].mesh, &BuiltinMesh(PrimitiveMesh::Sphere));
  EXPECT_EQ(list.items[0].material->color, Color::red());
  EXPECT_FALSE(list.items[0].castShadows);
  EXPECT_FALSE(root->transform().Find("Hidden")->entity().GetComponent<MeshRenderer>()->enabled());
  EXPECT_EQ(list.camera.fieldOfView, 50);
  EXPECT_EQ(list.camera.nearClip, 1);
  EXPECT_EQ(list.light.intensity, 0.8f);
  // The JSON gives three channels; the missing alpha is filled in as 1.
  EXPECT_EQ(list.light.ambient, (Color{0.2f, 0.2f, 0.3f, 1}));
}

TEST_F(RenderTemplateTest, UnknownMeshNameIsOneErrorNamingFileAndField) {
  const std::string file = dir.Write("Props/Bad.json", R"({
    "name": "Bad", "children": [{"name": "Body",
      "components": [{"type": "MeshRenderer", "mesh": "Teapot"}]}]})");
  // A bad field fails the whole load; the result converts to false and its error text must name
  // the file, the field and the rejected value.
  auto r = world.Service<Resources>().LoadTemplate("Props/Bad");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error.find(file), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("mesh"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("Teapot"), std::string::npos) << r.error;
}

TEST_F(RenderTemplateTest, BrokenMaterialsAreOneErrorNamingTheFile) {
  struct Case {
    const char* json;
    const char* error;  // after "<file>: "
  };
  const Case cases[] = {
      {"{\"shader\": \"Lit\",\n \"color\": [1, 0, }", "invalid JSON: at line 2, column 18: syntax error"},
      {"{\"shader\": \"Lit\", \"color\": [1, 1e39, 0]}", "\"color\" must be [r, g, b] or [r, g, b, a]"},
  };
  for (const Case& c : cases) {
    const std::string file = dir.Write("Materials/Bad.json", c.json);
    // Both cases write to the same path, so a shared cache could answer the second with what it
    // kept from the first.
    Resources scratch;  // a fresh cache per case
    scratch.SetRoots({dir.resources()});
    LoadResult<void> r = scratch.LoadAsset(typeid(Material), "Materials/Bad");
    EXPECT_FALSE(r);
    // rfind with position 0 can match only at the very start, so this is a prefix test: the
    // message must open with the file and the expected error.
    EXPECT_EQ(r.error.rfind(file + ": " + c.error, 0), 0u) << r.error;
  }
}

}  // namespace
}  // namespace eng
