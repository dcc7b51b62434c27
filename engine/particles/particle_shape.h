#pragma once
// Where a new particle starts and which way it flies, in the system's local
// space, drawn from the emitter shape.
#include "engine/core/random.h"
#include "engine/math/vector.h"
#include "engine/particles/particle_modules.h"

namespace eng {

struct ShapeSample {
  Vec3 position;
  Vec3 direction;  // unit length
};

// Draws from `random` in a fixed order, so the same seed gives the same sample.
ShapeSample SampleShape(const ShapeModule& shape, Random& random);

}  // namespace eng
