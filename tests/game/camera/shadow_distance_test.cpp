/*
 * Checks that creating a ShadowDistance component writes its value to the world's RenderSettings,
 * 2000 unless one is configured.
 */
#include <gtest/gtest.h>

#include "engine/core/world_api.h"
#include "engine/render/render_settings.h"
#include "game/camera/shadow_distance.h"

namespace {

TEST(ShadowDistanceTest, SetsTheRendererShadowDistanceWhenCreated) {
  struct Case {
    bool configured;
    float value;
    float expected;
  };
  for (const Case& c : {Case{false, 0, 2000}, Case{true, 350, 350}}) {
    eng::World world;
    eng::Entity& e = world.CreateEntity("Shadows");
    // Construction stays open so that the field is set before the component applies it.
    world.BeginConstruction();
    auto& shadows = e.AddComponent<game::ShadowDistance>();
    if (c.configured) shadows.shadowDistance = c.value;
    world.EndConstruction();
    EXPECT_EQ(world.Service<eng::RenderSettings>().shadowDistance, c.expected);
  }
}

}  // namespace
