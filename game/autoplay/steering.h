#pragma once
// Steering of the built-in player among zombies: walk where the route leads,
// give way to zombies close by (sliding past one ahead rather than into it),
// back away from one that comes too close so the guns can work, and say when
// one is near enough that the blast should go off. A pure function of the
// positions, so it reads the same in a test as in a run.
#include <span>

#include "engine/math/vector.h"

namespace game {

struct SteeringTuning {
  float keepDistance = 4.5f;     // units: zombies nearer than this are given way to
  float backOffDistance = 2.6f;  // units: nearer than this, walk away from the nearest
  float blastDistance = 1.7f;    // units: nearer than this, lift the finger
};

enum class SteerIntent { Walk, Hold, GiveWay, BackOff };

struct SteerResult {
  eng::Vec3 direction;  // world, flat; zero when standing
  float speed = 0;      // 0..1 of the character's full speed
  SteerIntent intent = SteerIntent::Hold;
  bool blast = false;   // a zombie is within blastDistance
  float nearest = 0;    // distance of the nearest zombie given, or infinity
};

// `v` turned about the vertical, positive degrees turning +z towards +x.
eng::Vec3 TurnedAboutUp(eng::Vec3 v, float degrees);

// `toward` is the way the route leads (zero: stand here); `enemies` are the
// live zombies around `position`, nearest first.
SteerResult SteerAmong(eng::Vec3 position, eng::Vec3 toward, std::span<const eng::Vec3> enemies,
                       const SteeringTuning& tuning = {});

}  // namespace game
