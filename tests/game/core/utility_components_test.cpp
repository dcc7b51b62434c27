/*
 * Runs three small components in a bare World stepped at a fixed 1/60 s: one that switches a
 * holder off after its particle effect has died, one that lays a group out on enabling, and one
 * that toggles its own entity.
 */
#include <gtest/gtest.h>

#include "engine/core/world_api.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/core/disable_enable.h"
#include "game/core/layout_fit.h"
#include "game/core/pool_disable_parent.h"

namespace game {
namespace {

constexpr float kDt = 1.0f / 60;

void Advance(eng::World& w, float seconds) {
  // Adding 0.5 rounds to the nearest frame, since the division may land just under a whole number:
  // 1.45 s gives 87 ticks.
  for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) w.Tick(kDt);
}

TEST(PoolDisableParentTest, SwitchesTheHolderOffAtTheFirstCheckAfterTheEffectDied) {
  eng::World world;
  eng::Entity& holder = world.CreateEntity("holder");
  eng::Entity& fx = world.CreateEntity("fx", &holder.transform());
  auto& ps = fx.AddComponent<eng::ParticleSystem>();
  ps.main.looping = false;
  ps.main.duration = 0.1f;
  ps.main.startLifetime = {1.2f, 1.2f};
  ps.emission.rateOverTime = 0;
  ps.emission.bursts = {{0.0f, 10}};
  ps.Play();
  fx.AddComponent<PoolDisableParent>().target = &holder;
  // The ten particles are born at 0 and live 1.2 s, so at 1.45 s they are gone but the 1.5 s check
  // has not come. Six more ticks reach 1.55 s, just past it.
  Advance(world, 1.45f);
  EXPECT_TRUE(holder.activeSelf()) << "still alive at the 0.5 s and 1.0 s checks";
  Advance(world, 0.1f);
  EXPECT_FALSE(holder.activeSelf()) << "off at the check at 1.5 s";
}

TEST(PoolDisableParentTest, WithoutAParticleSystemNothingIsSwitchedOff) {
  eng::World world;
  eng::Entity& holder = world.CreateEntity("holder");
  world.CreateEntity("fx", &holder.transform()).AddComponent<PoolDisableParent>().target = &holder;
  Advance(world, 3);
  EXPECT_TRUE(holder.activeSelf());
}

TEST(LayoutFitTest, LaysTheGroupOutOncePerEnabling) {
  eng::World world;
  eng::Entity& e = world.CreateEntity("group");
  e.AddComponent<eng::RectTransform>();
  e.AddComponent<eng::VerticalLayoutGroup>();
  auto& fit = e.AddComponent<LayoutFit>();
  Advance(world, 0.1f);
  EXPECT_EQ(fit.fits, 1);
  e.SetActive(false);
  e.SetActive(true);
  Advance(world, 0.1f);
  EXPECT_EQ(fit.fits, 2);
}

TEST(DisableEnableTest, SwitchesItsOwnEntity) {
  eng::World world;
  eng::Entity& e = world.CreateEntity("e");
  auto& de = e.AddComponent<DisableEnable>();
  de.Disable();
  EXPECT_FALSE(e.activeSelf());
  de.Enable();
  EXPECT_TRUE(e.activeSelf());
}

}  // namespace
}  // namespace game
