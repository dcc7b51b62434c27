#include "game/autoplay/goal_watch.h"

namespace game {

bool GoalWatch::Update(int frame, float distance) {
  if (!started_ || distance < best_ - progress_) {
    started_ = true;
    best_ = distance;
    bestAt_ = frame;
    return false;
  }
  if (frame - bestAt_ < frames_) return false;
  // Watched afresh from here: another stall says so again.
  best_ = distance;
  bestAt_ = frame;
  return true;
}

}  // namespace game
