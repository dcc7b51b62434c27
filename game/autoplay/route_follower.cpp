/*
 * Keeps the planned route and the index of its current corner between calls, so most frames only
 * step past corners already reached and return the flat offset to the next.
 */
#include "game/autoplay/route_follower.h"

#include <string>

#include "game/autoplay/notes.h"
#include "game/autoplay/route.h"

namespace game {

eng::Vec3 RouteFollower::Toward(int frame, eng::Vec3 p, eng::Vec3 target) {
  if (!routed_ || frame - plannedAt_ >= kReplanFrames || Distance(Flat(target), Flat(planned_)) > 1) {
    const bool onMesh = PlanRoute(p, target, route_);
    if (!routed_)
      AutoplayNote(frame, "route of " + std::to_string(route_.corners.size()) + " corner(s)" +
                              (onMesh ? (route_.status == eng::NavMeshPathStatus::PathPartial ? ", partial" : "")
                                      : ", straight (no navigation mesh)"));
    routed_ = true;
    planned_ = target;
    plannedAt_ = frame;
    corner_ = 0;
  }
  const auto& corners = route_.corners;
  // The last corner is never passed, and the sum on the left keeps an empty route from indexing
  // anything.
  while (corner_ + 1 < corners.size() && Distance(Flat(corners[corner_]), Flat(p)) < kCornerReached)
    ++corner_;
  return corners.empty() ? eng::Vec3{} : Flat(corners[corner_] - p);
}

}  // namespace game
