#pragma once
// A running stage of the real game for the fight benchmark and the frame
// allocation test: level 1 headless, a rectangle of standing zombies from the
// real template ahead of the character (the nearest rows always within weapon
// range, none near enough to touch it), the character walking a small circle
// under a held finger dragged round and round, both guns of the chosen pair
// firing. Bus events are not recorded once the stage runs, and log lines are
// only counted: both would allocate per frame themselves.
//
// Each preloaded copy of the fight's effects and projectiles is taken out of
// its pool once before the stage: a copy's first use fills its own buffers
// (particles, its watch sequence, a place in the frame's lists), as the
// busiest moment of a long fight would, and the frames measured after a
// warm-up are the fight's, not the pools' first peak.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "tests/support/game_fixture.h"

namespace game {
class EnemyData;
}

namespace testing_support {

class StageFight {
 public:
  // `zombies` are added to the map's own; `weapon` is the pair carried (0 the
  // main one; the others get ammunition that does not run out).
  StageFight(int zombies, int weapon, uint64_t seed = 1);
  ~StageFight();
  StageFight(const StageFight&) = delete;
  StageFight& operator=(const StageFight&) = delete;

  bool ready() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  GameRun& run() { return run_; }

  // One frame, the finger a step further round its circle.
  void Frame();
  void Frames(int n);

  // Enemies killed since the stage started.
  int Killed() const;
  // Live enemies within the character's weapon range now.
  int InRange();
  // The stage runs and the character lives.
  bool StillFighting() const;
  long logLines() const { return logLines_; }

 private:
  void PlaceZombies(int count);
  void WarmPools();

  GameRun run_;
  std::string error_;
  eng::Log::Sink previousSink_;
  long logLines_ = 0;
  eng::RawTouch finger_;
  eng::Vec2 fingerCentre_;
  float fingerAngle_ = 0;
  std::vector<game::EnemyData*> found_;
};

}  // namespace testing_support
