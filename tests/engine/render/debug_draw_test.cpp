// Debug lines reach the render list only while enabled, last one frame, and
// the physics module adds the outline of every collider.
#include <gtest/gtest.h>

#include "engine/core/world_api.h"
#include "engine/physics/collider.h"
#include "engine/render/debug_draw.h"
#include "engine/render/render_list.h"
#include "engine/render/scene_bridge.h"

namespace eng::testing {
namespace {

TEST(DebugDrawTest, LinesLastOneFrameAndOnlyWhileEnabled) {
  World world;
  RenderList list;
  DebugDraw& draw = DebugDraw::Of(world);
  draw.DrawLine({0, 0, 0}, {1, 0, 0}, Color::white());
  world.Tick(1.0f / 60);
  BuildRenderList(world, 100, 100, list);
  EXPECT_TRUE(list.lines.empty());  // drawn while disabled: nothing

  draw.SetEnabled(true);
  Entity& crate = world.CreateEntity("Crate");
  crate.AddComponent<BoxCollider>();
  Entity& zone = world.CreateEntity("Zone");
  zone.AddComponent<SphereCollider>().isTrigger = true;
  world.Tick(1.0f / 60);
  draw.DrawCircle({0, 0, 0}, Vec3::up(), 2, Color::white(), 16);
  BuildRenderList(world, 100, 100, list);
  // A box has 12 edges, a sphere three circles of 24, the circle 16.
  EXPECT_EQ(list.lines.size(), 12u + 3 * 24 + 16);
  for (const DebugLine& l : list.lines)
    if (l.color == Color::white()) {
      EXPECT_NEAR(l.a.magnitude(), 2, 1e-4f);
    }

  world.Tick(1.0f / 60);  // the circle was this frame's only
  BuildRenderList(world, 100, 100, list);
  EXPECT_EQ(list.lines.size(), 12u + 3 * 24);
}

}  // namespace
}  // namespace eng::testing
