#include "game/autoplay/steering.h"

#include <cmath>
#include <limits>

namespace game {
namespace {

eng::Vec3 Flat(eng::Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

eng::Vec3 TurnedAboutUp(eng::Vec3 v, float degrees) {
  const float a = degrees * 3.14159265f / 180;
  const float c = std::cos(a), s = std::sin(a);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

SteerResult SteerAmong(eng::Vec3 position, eng::Vec3 toward, std::span<const eng::Vec3> enemies,
                       const SteeringTuning& tuning) {
  SteerResult r;
  r.nearest = std::numeric_limits<float>::infinity();
  const eng::Vec3 dir = Flat(toward).normalized();
  eng::Vec3 giveWay;
  eng::Vec3 nearestAway;
  for (const eng::Vec3& enemy : enemies) {
    const eng::Vec3 off = Flat(position - enemy);
    const float d = off.magnitude();
    if (d >= tuning.keepDistance) continue;
    // On top of the zombie there is no "away": step back the way we came.
    eng::Vec3 away = d > 1e-4f ? off / d : (dir == eng::Vec3{} ? eng::Vec3::back() : -dir);
    if (d < r.nearest) {
      r.nearest = d;
      nearestAway = away;
    }
    const float closeness = (tuning.keepDistance - d) / tuning.keepDistance;
    giveWay = giveWay + away * (closeness * 2);
    // A zombie ahead is passed on the side away from it, or the push back
    // would only cancel the walk and leave the character standing before it.
    const eng::Vec3 toEnemy = -away;
    const float ahead = eng::Dot(toEnemy, dir);
    if (ahead > 0) {
      eng::Vec3 side{toEnemy.z, 0, -toEnemy.x};
      const eng::Vec3 lateral = toEnemy - dir * ahead;
      if (eng::Dot(side, lateral) > 0) side = -side;
      giveWay = giveWay + side * (closeness * ahead * 1.5f);
    }
  }
  r.blast = r.nearest < tuning.blastDistance;
  if (r.nearest < tuning.backOffDistance) {
    r.intent = SteerIntent::BackOff;
    r.direction = (nearestAway * 2 + giveWay * 0.5f).normalized();
    r.speed = 1;
  } else if (giveWay != eng::Vec3{}) {
    r.intent = SteerIntent::GiveWay;
    r.direction = (dir + giveWay).normalized();
    r.speed = 1;
  } else if (dir != eng::Vec3{}) {
    r.intent = SteerIntent::Walk;
    r.direction = dir;
    r.speed = 1;
  }
  if (r.direction == eng::Vec3{}) {
    r.intent = SteerIntent::Hold;
    r.speed = 0;
  }
  return r;
}

}  // namespace game
