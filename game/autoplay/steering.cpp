#include "engine/math/trig.h"
#include "game/autoplay/steering.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

constexpr int kSamples = 4;              // moments looked at over the horizon
constexpr float kProbe = 1.2f;           // units ahead a way must be walkable
constexpr float kKeepToWay = 0.15f;      // weight of the way taken last frame
constexpr float kStandWhenHolding = 0.2f;  // standing wins ties when there is nowhere to go
constexpr float kWalkAlong = 0.95f;      // cosine within which a way counts as the route's

eng::Vec3 Flat(eng::Vec3 v) { return {v.x, 0, v.z}; }

// The least distance between the character, walking at `velocity`, and any
// zombie running straight at where it will be, over the horizon.
float Room(eng::Vec3 p, eng::Vec3 velocity, std::span<const Zombie> zombies, float horizon) {
  float least = std::numeric_limits<float>::infinity();
  for (int k = 0; k <= kSamples; ++k) {
    const float t = horizon * static_cast<float>(k) / kSamples;
    const eng::Vec3 q = p + velocity * t;
    for (const Zombie& z : zombies) {
      const float d = Flat(q - z.position).magnitude() - z.speed * t;
      least = std::min(least, std::max(0.0f, d));
    }
  }
  return least;
}

float Safety(float room, const SteeringTuning& tuning) {
  if (room >= tuning.comfort) return 0;
  float score = -(tuning.comfort - room);
  // Any way that keeps out of reach beats one that does not.
  if (room < tuning.danger) score -= 5 + (tuning.danger - room) * 5;
  return score;
}

}  // namespace

eng::Vec3 TurnedAboutUp(eng::Vec3 v, float degrees) {
  const float a = degrees * 3.14159265f / 180;
  const float c = eng::Cos(a), s = eng::Sin(a);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

SteerResult SteerAmong(eng::Vec3 position, eng::Vec3 toward, float runSpeed,
                       std::span<const Zombie> zombies, eng::Vec3 previous, WalkableFn walkable,
                       const SteeringTuning& tuning) {
  SteerResult r;
  r.nearest = std::numeric_limits<float>::infinity();
  for (const Zombie& z : zombies) r.nearest = std::min(r.nearest, Flat(position - z.position).magnitude());
  r.blast = r.nearest < tuning.blastDistance;

  const eng::Vec3 way = Flat(toward).normalized();
  const eng::Vec3 last = Flat(previous).normalized();
  // Standing still is one of the choices.
  const float standRoom = Room(position, {}, zombies, tuning.horizon);
  float best = Safety(standRoom, tuning) + (way == eng::Vec3{} ? kStandWhenHolding : 0);
  r.room = standRoom;
  // The ring starts on the route's way, so walking it exactly is a choice.
  eng::Vec3 base = way != eng::Vec3{} ? way : (last != eng::Vec3{} ? last : eng::Vec3::forward());
  const int n = std::max(4, tuning.directions);
  for (int i = 0; i < n; ++i) {
    const eng::Vec3 d = TurnedAboutUp(base, 360.0f * static_cast<float>(i) / static_cast<float>(n));
    if (walkable && !walkable(position, position + d * kProbe)) continue;
    const float room = Room(position, d * runSpeed, zombies, tuning.horizon);
    const float score = eng::Dot(d, way) + Safety(room, tuning) + kKeepToWay * eng::Dot(d, last);
    if (score > best) {
      best = score;
      r.direction = d;
      r.room = room;
    }
  }

  if (r.direction == eng::Vec3{}) {
    r.intent = SteerIntent::Hold;
    return r;
  }
  r.speed = 1;
  const float along = eng::Dot(r.direction, way);
  if (way == eng::Vec3{} || along < 0)
    r.intent = SteerIntent::BackOff;
  else
    r.intent = along >= kWalkAlong ? SteerIntent::Walk : SteerIntent::GiveWay;
  return r;
}

}  // namespace game
