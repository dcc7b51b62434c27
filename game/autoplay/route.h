#pragma once
// Route: the corners of a walk on the ground from one point to another, for
// the built-in player. Planned on the navigation mesh under the points; where
// no mesh answers, the straight line.
#include <vector>

#include "engine/math/vector.h"

namespace game {

// Fills `corners` (cleared first) with the points to walk through, `to` last.
// False when only the straight line could be given.
bool PlanRoute(eng::Vec3 from, eng::Vec3 to, std::vector<eng::Vec3>& corners);

}  // namespace game
