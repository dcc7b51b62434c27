/*
 * Turns the live particles of each system drawn in the 3D view into one batch of quads, bringing
 * local positions into world space on the way.
 */
#include "engine/particles/particle_batches.h"

#include "engine/core/world_api.h"
#include "engine/particles/canvas_space.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_world.h"

namespace eng {

void CollectParticleBatches(World& world, std::vector<ParticleBatch>& out) {
  size_t used = 0;
  if (const ParticleWorld* pw = world.FindService<ParticleWorld>()) {
    for (const ParticleSystem* ps : pw->systems()) {
      if (!ps || ps->particleCount() == 0) continue;
      // Canvas effects are drawn with their canvas, over the 3D view.
      if (CanvasSpace space; FindCanvasSpace(*ps, space)) continue;
      // used counts filled batches, not systems, so a skipped system leaves no gap in the list.
      if (used == out.size()) out.emplace_back();
      ParticleBatch& batch = out[used++];
      batch.material = ps->material.get();
      batch.particles.clear();
      const bool local = ps->main.simulationSpace == SimulationSpace::Local;
      const Mat4 toWorld = local ? ps->transform().localToWorldMatrix() : Mat4::Identity();
      for (const ParticleSystem::Particle& p : ps->particles()) {
        Particle& quad = batch.particles.emplace_back();
        quad.position = local ? toWorld.MultiplyPoint(p.position) : p.position;
        quad.size = ps->CurrentSize(p);
        quad.color = ps->CurrentColor(p);
      }
    }
  }
  // Cuts off batches left from a longer earlier list; without a particle module this empties it.
  out.resize(used);
}

}  // namespace eng
