#pragma once
// The steering pause after a hit, shared by both kinds of enemy movement.
namespace game {

// How fast a hit pushes an enemy back, units per second.
inline constexpr float kHitPushBack = 0.05f;

// Ends the pause once more than `pause` seconds have passed since `hitAt`;
// true when the enemy may steer now.
inline bool HitPauseOver(bool& hitted, float hitAt, float pause, float now) {
  if (!hitted) return true;
  if (now - hitAt <= pause) return false;
  hitted = false;
  return true;
}

}  // namespace game
