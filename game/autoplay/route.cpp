#include "game/autoplay/route.h"

namespace game {

bool PlanRoute(eng::Vec3 from, eng::Vec3 to, std::vector<eng::Vec3>& corners) {
  (void)from;
  corners.clear();
  corners.push_back(to);
  return false;
}

}  // namespace game
