#pragma once
// Steering of the built-in player among zombies. Each frame it tries a ring
// of ways to walk (and standing still) and looks a second ahead on each:
// where the character would be, and where every zombie near would be if it
// ran straight at that place at its speed. It takes the way that keeps the
// most room from the zombies while still leading where the route goes, so it
// gives way to zombies ahead, backs off from those that close in (which lets
// the guns work) and goes round slow ones it cannot kill. Ways into walls are
// left out. A pure function of the positions, so it reads the same in a test
// as in a run.
#include <span>

#include "engine/math/vector.h"

namespace game {

struct SteeringTuning {
  float comfort = 3.5f;       // units of room wanted from every zombie over the look-ahead
  float danger = 1.4f;        // units: less room than this is taken only when nothing is better
  float blastDistance = 1.3f; // units: a zombie nearer than this sets off the blast
  float horizon = 1.0f;       // seconds looked ahead
  int directions = 24;        // ways tried round the circle
};

struct Zombie {
  eng::Vec3 position;
  float speed = 3;  // units per second it can run
};

enum class SteerIntent { Walk, Hold, GiveWay, BackOff };

struct SteerResult {
  eng::Vec3 direction;  // world, flat, unit; zero when standing
  float speed = 0;      // 0..1 of the character's full speed
  SteerIntent intent = SteerIntent::Hold;
  bool blast = false;   // a zombie is within blastDistance
  float nearest = 0;    // distance of the nearest zombie given, or infinity
  float room = 0;       // least distance to a zombie over the look-ahead on the way taken
};

// Whether the character can walk from `from` to `to` (no wall in between);
// null: everywhere.
using WalkableFn = bool (*)(eng::Vec3 from, eng::Vec3 to);

// `toward` is the way the route leads (zero: stand here); `runSpeed` the
// character's full speed in units per second; `zombies` the live zombies
// around `position`. `previous` is the way taken last frame, kept to when
// nothing is clearly better so the character does not dither.
SteerResult SteerAmong(eng::Vec3 position, eng::Vec3 toward, float runSpeed,
                       std::span<const Zombie> zombies, eng::Vec3 previous = {},
                       WalkableFn walkable = nullptr, const SteeringTuning& tuning = {});

// `v` turned about the vertical, positive degrees turning +z towards +x.
eng::Vec3 TurnedAboutUp(eng::Vec3 v, float degrees);

}  // namespace game
