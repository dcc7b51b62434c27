#pragma once
// StagePlayer: how one kind of built-in player plays a stage and meets the
// screens between stages. The AutoPlayer drives the lobby and the summaries
// itself and asks its StagePlayer what to do there; in a stage it hands
// over the finger frame by frame. The players share the finger (Hand), the
// route (RouteFollower) and the steering (SteerAmong); what sets them apart
// is only what each does with them.
#include <cstdint>

#include "engine/math/vector.h"
#include "game/autoplay/finger.h"

namespace eng {
class World;
}

namespace game {

class GameManager;
class Hand;
class Player;

// The stage as a player sees it in one frame.
struct StageTurn {
  eng::World& world;
  GameManager& manager;
  Player& player;
  eng::Vec3 position;  // of the character's body
  int frame;           // the frame about to run
};

class StagePlayer {
 public:
  virtual ~StagePlayer() = default;

  // A new stage of `level` begins with the frame `frame`.
  virtual void BeginStage(int level, int frame) = 0;
  // The stage goes on after the player was away from it (a continue).
  virtual void Resume() = 0;
  // The finger for this frame of the stage.
  virtual Finger Play(const StageTurn& turn, Hand& hand) = 0;

  // Between stages: whether it visits the store, whether the `win`th win of
  // the run is followed by the coin video, and whether it takes a rewarded
  // continue when one is offered (else it gives up).
  virtual bool Shops() const = 0;
  virtual bool CoinVideo(int win) const = 0;
  virtual bool TakesContinue() const = 0;
};

}  // namespace game
