#pragma once
// A World ticked at 60 frames a second and particle systems made in code,
// configured before they wake (so playOnAwake sees the final settings).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/world_api.h"
#include "engine/particles/particle_system.h"

namespace eng::testing {

inline constexpr float kFrame = 1.0f / 60;

// One burst of `count` at the start of a single one-second cycle.
inline void OneBurst(ParticleSystem& ps, int count, float lifetime) {
  ps.main.duration = 1;
  ps.main.looping = false;
  ps.main.startLifetime = lifetime;
  ps.emission.rateOverTime = 0;
  ps.emission.bursts = {{0, count}};
}

// Emits nothing by itself; for Emit and SetParticles.
inline void Quiet(ParticleSystem& ps) {
  ps.main.playOnAwake = false;
  ps.emission.rateOverTime = 0;
}

class ParticleTest : public ::testing::Test {
 protected:
  ParticleSystem& Make(const std::string& name, const std::function<void(ParticleSystem&)>& configure,
                       Transform* parent = nullptr) {
    world.BeginConstruction();
    Entity& e = world.CreateEntity(name, parent);
    auto& ps = e.AddComponent<ParticleSystem>();
    configure(ps);
    world.EndConstruction();
    return ps;
  }
  void RunFor(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) world.Tick(kFrame);
  }

  World world{42};
};

}  // namespace eng::testing
