#include "engine/particles/particle_world.h"

#include <algorithm>

#include "engine/core/world_api.h"
#include "engine/particles/particle_attractor.h"
#include "engine/particles/particle_system.h"

namespace eng {

ParticleWorld& ParticleWorld::Of(World& world) {
  ParticleWorld& pw = world.Service<ParticleWorld>();
  if (!pw.world_) {
    pw.world_ = &world;
    // The World drops its hooks before its services, so the capture never
    // outlives the module.
    pw.hook_ = world.AddFrameHook(FrameStage::Animate,
                                  [&pw] { pw.Step(pw.world_->time().deltaTime); });
  }
  return pw;
}

void ParticleWorld::ExpectSystem() {
  ++expected_;
  const size_t need = systems_.size() + expected_;
  if (systems_.capacity() < need) systems_.reserve(std::max(need, 2 * systems_.capacity()));
}

void ParticleWorld::Step(float dt) {
  stepping_ = true;
  // Entries added during the step wait for the next frame.
  const size_t systemCount = systems_.size();
  for (size_t i = 0; i < systemCount; ++i)
    if (ParticleSystem* ps = systems_[i]) ps->Advance(dt);
  const size_t attractorCount = attractors_.size();
  for (size_t i = 0; i < attractorCount; ++i)
    if (ParticleAttractor* a = attractors_[i]) a->Pull(dt);
  stepping_ = false;
  std::erase(systems_, nullptr);
  std::erase(attractors_, nullptr);
}

}  // namespace eng
