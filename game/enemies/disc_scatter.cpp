/*
 * Points are drawn in the horizontal plane at the centre's height, by trial and rejection. The
 * caller's list is the only state kept between calls, so it has to be emptied before a new group
 * is placed.
 */
#include "game/enemies/disc_scatter.h"

#include <cmath>
#include <limits>

#include "engine/core/random.h"
#include "engine/math/trig.h"

namespace game {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

float NearestSqr(const std::vector<eng::Vec3>& useds, eng::Vec3 p) {
  float best = std::numeric_limits<float>::infinity();
  for (const eng::Vec3& u : useds) best = std::fmin(best, (u - p).sqrMagnitude());
  return best;
}

}  // namespace

bool DiscScatter::CheckPosition(const std::vector<eng::Vec3>& useds, eng::Vec3 p, float apart) {
  const float apart2 = apart * apart;
  for (const eng::Vec3& u : useds)
    if ((u - p).sqrMagnitude() < apart2) return false;
  return true;
}

bool DiscScatter::RandomCircle(eng::Random& random, eng::Vec3 center, float radius, float apart,
                               std::vector<eng::Vec3>& useds, eng::Vec3& out) {
  eng::Vec3 roomiest = center;
  // Below any squared distance, so the first rejected try replaces the centre even when its room
  // is 0.
  float roomiestSqr = -1;
  bool found = false;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const float u = random.value();
    const float a = random.value() * 360.0f * kDegToRad;
    const eng::Vec3 p{center.x + u * radius * eng::Sin(a), center.y, center.z + u * radius * eng::Cos(a)};
    if (CheckPosition(useds, p, apart)) {
      roomiest = p;
      found = true;
      break;
    }
    const float room = NearestSqr(useds, p);
    if (room > roomiestSqr) {
      roomiestSqr = room;
      roomiest = p;
    }
  }
  // A settled-for point is recorded as well, so the next calls measure their distance from it too.
  useds.push_back(roomiest);
  out = roomiest;
  return found;
}

}  // namespace game
