#pragma once
// NovicePlayer: a newcomer's first go at the game. It holds the finger down
// and drags toward the goal, at full speed, along the way the map allows
// (the route round the walls); it never backs away from a zombie and never
// waits for one. Only when the character has been stuck for
// kStuckFrames does it lift the finger (which sets off the blast) and press
// again. It presses nothing else in a stage.
//
// On a boss map it walks to the goal too, though the goal is closed, and
// stays there, dragging into it, while the guns work.
//
// Between stages it does what a newcomer does: "next level" after a win,
// never the coin video and never the store; after a death it watches no
// video to continue: it waits for the give-up button and presses it, and
// the lobby starts the level again.
#include "engine/math/vector.h"
#include "game/autoplay/route_follower.h"
#include "game/autoplay/stage_player.h"

namespace game {

class NovicePlayer final : public StagePlayer {
 public:
  // Stuck: the character has moved less than kStuckMove units in
  // kStuckFrames (2 s).
  static constexpr int kStuckFrames = 120;
  static constexpr float kStuckMove = 1;

  void BeginStage(int level, int frame) override;
  void Resume() override;
  Finger Play(const StageTurn& turn, Hand& hand) override;

  bool Shops() const override { return false; }
  bool CoinVideo(int) const override { return false; }
  bool TakesContinue() const override { return false; }

 private:
  RouteFollower route_;
  eng::Vec3 lastWay_;
  bool started_ = false;  // the walk of this stage was said
  // The stuck watch.
  eng::Vec3 anchor_;
  int anchorAt_ = 0;
};

}  // namespace game
