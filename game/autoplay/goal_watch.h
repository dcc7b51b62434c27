#pragma once
// GoalWatch: whether the built-in player is still getting nearer where it is
// going. Fed the distance to the goal every frame of the walk; when that
// distance has not shrunk by `progress` units below the best so far for
// `frames` frames, it says so once and starts watching afresh from there.
// The player then plans its route again and walks straight at the goal for
// a while, so a route that leads nowhere (or a character carried off it)
// cannot keep it away for ever.
namespace game {

class GoalWatch {
 public:
  GoalWatch(int frames, float progress) : frames_(frames), progress_(progress) {}

  // Forgets the walk: the next Update starts a new one.
  void Reset() { started_ = false; }
  // The distance to the goal at `frame`; true when no progress was made in
  // the last `frames` frames.
  bool Update(int frame, float distance);

 private:
  int frames_;
  float progress_;
  bool started_ = false;
  float best_ = 0;
  int bestAt_ = 0;
};

}  // namespace game
