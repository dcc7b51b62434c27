#pragma once
// ParticleWorld: the particle module of one World. It owns nothing but the
// lists of enabled particle systems and attractors; it promises to advance
// every system once per frame at FrameStage::Animate with the frame's scaled
// time, in the order they were enabled, and to run the attractors after all
// systems. Made on first use through World::Service and ended with the World.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/world.h"

namespace eng {

class ParticleAttractor;
class ParticleSystem;

class ParticleWorld {
 public:
  // The module of `world`, hooked into its frame on first use.
  static ParticleWorld& Of(World& world);

  void Add(ParticleSystem& system) { Insert(systems_, &system); }
  void Remove(ParticleSystem& system) { Erase(systems_, &system); }
  void Add(ParticleAttractor& attractor) { Insert(attractors_, &attractor); }
  void Remove(ParticleAttractor& attractor) { Erase(attractors_, &attractor); }

  // A system that waits inactive will be enabled at some point: the list
  // takes room for it now (see ParticleSystem::Prepare). Counted for the
  // module's whole life, so the room may run ahead of what is enabled.
  void ExpectSystem();

  // One frame: every enabled system, then every attractor.
  void Step(float dt);

  // Enabled systems in the order they were enabled (no holes outside Step).
  const std::vector<ParticleSystem*>& systems() const { return systems_; }

 private:
  template <class T>
  void Insert(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  // While stepping, a callback may disable a system or attractor: its entry
  // becomes a hole, closed once the step is over.
  template <class T>
  void Erase(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    if (stepping_) *it = nullptr;
    else list.erase(it);
  }

  World* world_ = nullptr;
  uint64_t hook_ = 0;
  bool stepping_ = false;
  size_t expected_ = 0;  // systems prepared so far
  std::vector<ParticleSystem*> systems_;
  std::vector<ParticleAttractor*> attractors_;
};

}  // namespace eng
