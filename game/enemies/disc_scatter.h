#pragma once
// Random points of a disc kept apart from each other: where the members of a
// horde stand and where a boss's coins land. A distance from the centre is
// drawn uniformly in 0..radius (so points crowd towards the middle) with a
// direction, again until the point is at least `apart` from every point used
// so far. The drawing is bounded: when no such point turns up in kTries, the
// roomiest one tried (farthest from its nearest neighbour) is taken and the
// caller is told, so an impossible request ends instead of spinning.
#include <vector>

#include "engine/math/vector.h"

namespace eng {
class Random;
}

namespace game {

struct DiscScatter {
  static constexpr int kTries = 100;

  // True when no point of `useds` lies strictly nearer to p than `apart`.
  static bool CheckPosition(const std::vector<eng::Vec3>& useds, eng::Vec3 p, float apart);
  // A point for the next member, appended to `useds`; false when it had to
  // settle for the roomiest of its tries.
  static bool RandomCircle(eng::Random& random, eng::Vec3 center, float radius, float apart,
                           std::vector<eng::Vec3>& useds, eng::Vec3& out);
};

}  // namespace game
