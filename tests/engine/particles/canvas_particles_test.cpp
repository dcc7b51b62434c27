#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/entity.h"
#include "engine/particles/particle_attractor.h"
#include "engine/particles/particle_batches.h"
#include "engine/particles/particle_system.h"
#include "engine/render/canvas_draw_list.h"
#include "engine/render/components/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_draw.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/particles/particle_fixture.h"

namespace eng::testing {
namespace {

// A 540x960 window over a 1080x1920 canvas: half a pixel per canvas unit,
// the canvas centre at pixel (270, 480).
class CanvasParticleTest : public ParticleTest {
 protected:
  CanvasParticleTest() {
    SetScreenSize(world, 540, 960);
    canvas = &world.CreateEntity("Canvas").AddComponent<Canvas>();
  }

  Entity& Widget(const char* name, Vec2 position, Vec2 anchor = {0.5f, 0.5f}) {
    Entity& e = world.CreateEntity(name, &canvas->transform());
    auto& rt = e.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = {40, 40};
    return e;
  }

  // A system on a widget at `position` that emits by hand.
  ParticleSystem& CanvasSystem(Vec2 position, SimulationSpace space) {
    world.BeginConstruction();
    Entity& e = Widget("Burst", position);
    auto& ps = e.AddComponent<ParticleSystem>();
    Quiet(ps);
    ps.main.simulationSpace = space;
    ps.main.startLifetime = 10;
    ps.main.startSpeed = 0;
    ps.main.startSize = 40;
    ps.shape.enabled = false;
    world.EndConstruction();
    return ps;
  }

  Canvas* canvas = nullptr;
};

class CanvasSpaceParam : public CanvasParticleTest,
                         public ::testing::WithParamInterface<SimulationSpace> {};

TEST_P(CanvasSpaceParam, DrawsWithTheCanvasInItsOrderAndNotInTheWorld) {
  Widget("Back", {0, 0}).AddComponent<Image>();
  ParticleSystem& ps = CanvasSystem({100, 200}, GetParam());
  Widget("Front", {0, 0}).AddComponent<Image>();
  ps.Emit(1);
  // Canvas units: the widget's pivot in world space, its origin in local.
  const Vec3 born = ps.particles()[0].position;
  const Vec3 expected = GetParam() == SimulationSpace::World ? Vec3{100, 200, 0} : Vec3{};
  EXPECT_NEAR(born.x, expected.x, 1e-3f);
  EXPECT_NEAR(born.y, expected.y, 1e-3f);

  std::vector<ParticleBatch> batches;
  CollectParticleBatches(world, batches);
  EXPECT_TRUE(batches.empty()) << "a canvas effect stays out of the 3D pass";

  CanvasDrawList list;
  BuildCanvasDrawList(world, list);
  ASSERT_EQ(list.order.size(), 3u) << "back, the particle, front";
  const CanvasQuad& quad = list.quads[list.order[1].index];
  EXPECT_NEAR(quad.rect.width, 20, 1e-3f);  // 40 units at half a pixel each
  EXPECT_NEAR(quad.rect.x + quad.rect.width / 2, 270 + 50, 1e-3f);
  EXPECT_NEAR(quad.rect.y + quad.rect.height / 2, 480 + 100, 1e-3f);

  // Moving the widget moves local particles with it, and world ones not.
  ps.GetComponent<RectTransform>()->anchoredPosition = {0, 0};
  list.Clear();
  BuildCanvasDrawList(world, list);
  const CanvasQuad& moved = list.quads[list.order[1].index];
  EXPECT_NEAR(moved.rect.x + moved.rect.width / 2,
              GetParam() == SimulationSpace::World ? 320 : 270, 1e-3f);

  // A switched-off canvas hides its particles too.
  canvas->entity().SetActive(false);
  list.Clear();
  BuildCanvasDrawList(world, list);
  EXPECT_TRUE(list.empty());
}

TEST_P(CanvasSpaceParam, AttractorFliesCanvasParticlesToAWidget) {
  // The counter sits near the top right corner: pixel (440, 915).
  Entity& counter = Widget("Counter", {-200, -90}, {1, 1});
  ParticleSystem& ps = CanvasSystem({-300, -600}, GetParam());
  ps.main.startSpeed = 400;
  ps.shape.enabled = true;
  ps.shape.shapeType = ShapeType::Sphere;
  auto& attractor = ps.entity().AddComponent<ParticleAttractor>();
  attractor.target = &counter.transform();
  attractor.killRadius = 10;
  ps.Emit(6);

  RunFor(0.3f);
  ASSERT_GT(ps.particleCount(), 0) << "still on the way";
  CanvasDrawList list;
  BuildCanvasDrawList(world, list);
  for (const CanvasQuad& q : list.quads) {
    const float x = q.rect.x + q.rect.width / 2, y = q.rect.y + q.rect.height / 2;
    EXPECT_LT(std::hypot(x - 440, y - 915), std::hypot(120 - 440, 180 - 915)) << "nearer than at the start";
  }
  RunFor(2);
  EXPECT_EQ(attractor.arrivedTotal(), 6);
  EXPECT_TRUE(ps.isStopped());
}

INSTANTIATE_TEST_SUITE_P(Spaces, CanvasSpaceParam,
                         ::testing::Values(SimulationSpace::Local, SimulationSpace::World));

TEST(CameraViewportTest, APointBehindTheCameraStillHasFiniteXAndY) {
  World world;
  SetScreenSize(world, 540, 960);
  Camera& cam = world.CreateEntity("Camera").AddComponent<Camera>();
  const Vec3 ahead = cam.WorldToViewportPoint({2, 1, 10});
  const Vec3 behind = cam.WorldToViewportPoint({2, 1, -10});
  EXPECT_TRUE(std::isfinite(behind.x) && std::isfinite(behind.y));
  EXPECT_FLOAT_EQ(behind.z, -10);
  // Mirrored through the centre, as a projection through the eye is.
  EXPECT_NEAR(behind.x - 0.5f, -(ahead.x - 0.5f), 1e-5f);
  EXPECT_NEAR(behind.y - 0.5f, -(ahead.y - 0.5f), 1e-5f);
  // On the camera plane itself, still a number.
  const Vec3 beside = cam.WorldToViewportPoint({2, 1, 0});
  EXPECT_TRUE(std::isfinite(beside.x) && std::isfinite(beside.y));
}

}  // namespace
}  // namespace eng::testing
