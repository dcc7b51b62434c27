#pragma once
// RouteFollower: the way along the route to a target, for the built-in
// players. The route (see route.h) is planned again every few frames and
// whenever the target moves, and the corners the character has reached are
// passed; what is left is the way to the next corner.
#include <cstddef>

#include "engine/math/vector.h"
#include "engine/navigation/nav_mesh_path.h"

namespace game {

class RouteFollower {
 public:
  static constexpr int kReplanFrames = 15;       // the route is planned again this often
  static constexpr float kCornerReached = 0.6f;  // units from a corner that count as there

  // The next call plans afresh (and says so in the log).
  void Reset() { routed_ = false; }
  // The flat way from `p` to the next corner of the route to `target` at
  // `frame`; zero when the route has no corner left to walk to.
  eng::Vec3 Toward(int frame, eng::Vec3 p, eng::Vec3 target);

 private:
  eng::NavMeshPath route_;  // its buffer is reused: following allocates nothing once warm
  size_t corner_ = 0;
  eng::Vec3 planned_;  // the target it was planned to
  int plannedAt_ = -1000000;
  bool routed_ = false;
};

}  // namespace game
