#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/particles/particle_system.h"

namespace eng {
namespace {

TEST(ParticleLimit, AHugeMaxParticlesRunsAtTheLimitWithOneError) {
  LogCapture log;
  World world;
  // As a template would: configured before the system wakes up.
  Entity& fx = world.CreateEntity("fx");
  fx.SetActive(false);
  auto& ps = fx.AddComponent<ParticleSystem>();
  ps.main.maxParticles = 2000000000;  // reserving that much would abort
  fx.SetActive(true);
  ps.main.looping = false;
  ps.emission.rateOverTime = 0;
  ps.emission.bursts = {{0.0f, 50}};
  ps.Play();
  for (int i = 0; i < 5; ++i) world.Tick(1.0f / 60);
  EXPECT_EQ(ps.particleCount(), 50);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("maxParticles 2000000000"));
}

}  // namespace
}  // namespace eng
