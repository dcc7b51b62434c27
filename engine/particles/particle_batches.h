#pragma once
// The particles of a World as the renderer draws them.
#include <vector>

#include "engine/render/render_list.h"

namespace eng {

class World;

// One batch per enabled particle system with live particles, in the order the
// systems were enabled: its material and camera-facing quads at world
// positions, with over-lifetime size and colour applied. Replaces the content
// of `out`, reusing the capacity of the batches already in it, so a list kept
// across frames stops allocating once warmed up. Systems on a canvas are left
// out: their canvas draws them.
void CollectParticleBatches(World& world, std::vector<ParticleBatch>& out);

}  // namespace eng
