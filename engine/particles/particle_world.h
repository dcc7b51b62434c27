#pragma once
// ParticleWorld: the particle module of one World. It owns nothing but the
// lists of enabled particle systems and attractors; it promises to advance
// every system once per frame at FrameStage::Animate with the frame's scaled
// time, in the order they were enabled, and to run the attractors after all
// systems. Made on first use through World::Service and ended with the World.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/hole_list.h"

namespace eng {

class World;
class ParticleAttractor;
class ParticleSystem;

class ParticleWorld {
 public:
  // The module of `world`, hooked into its frame on first use.
  static ParticleWorld& Of(World& world);

  void Add(ParticleSystem& system) { HoleListInsert(systems_, &system); }
  void Remove(ParticleSystem& system) { HoleListErase(systems_, &system, stepping_); }
  void Add(ParticleAttractor& attractor) { HoleListInsert(attractors_, &attractor); }
  void Remove(ParticleAttractor& attractor) { HoleListErase(attractors_, &attractor, stepping_); }

  // A system that waits inactive will be enabled at some point: the list
  // takes room for it now (see ParticleSystem::Prepare). Counted for the
  // module's whole life, so the room may run ahead of what is enabled.
  void ExpectSystem();

  // One frame: every enabled system, then every attractor.
  void Step(float dt);

  // Enabled systems in the order they were enabled (no holes outside Step).
  const std::vector<ParticleSystem*>& systems() const { return systems_; }

 private:
  World* world_ = nullptr;
  uint64_t hook_ = 0;
  bool stepping_ = false;
  size_t expected_ = 0;  // systems prepared so far
  std::vector<ParticleSystem*> systems_;
  std::vector<ParticleAttractor*> attractors_;
};

}  // namespace eng
