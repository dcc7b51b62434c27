#include "game/autoplay/novice_player.h"

#include <string>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "game/autoplay/hand.h"
#include "game/autoplay/notes.h"
#include "game/autoplay/route.h"
#include "game/autoplay/steering.h"
#include "game/core/game_manager.h"
#include "game/levels/map_data.h"
#include "game/player/move360.h"
#include "game/player/player.h"

namespace game {

void NovicePlayer::BeginStage(int level, int frame) {
  AutoplayNote(frame, "stage (level " + std::to_string(level) + "): novice, holds and drags to the goal");
  Resume();
}

void NovicePlayer::Resume() {
  route_.Reset();
  started_ = false;
}

Finger NovicePlayer::Play(const StageTurn& turn, Hand& hand) {
  const eng::Vec3 p = turn.position;
  const int frame = turn.frame;
  eng::Entity* map = turn.manager.lastLevel.get();
  MapData* data = map ? map->GetComponent<MapData>() : nullptr;
  eng::Transform* goal = data ? data->goal.get() : nullptr;
  const eng::Vec3 target = goal ? goal->position() : p;
  if (!started_) {
    started_ = true;
    anchor_ = p;
    anchorAt_ = frame;
    AutoplayNote(frame, "to the goal at " + NotePoint(target) + " from " + NotePoint(p));
  }

  // Stuck for a while (a wall corner, a crowd it cannot pass): the finger
  // comes up once, as a person's would, and goes down again next frame.
  if (Distance(Flat(p), Flat(anchor_)) > kStuckMove) {
    anchor_ = p;
    anchorAt_ = frame;
  } else if (frame - anchorAt_ >= kStuckFrames && hand.down()) {
    anchor_ = p;
    anchorAt_ = frame;
    AutoplayNote(frame, "stuck for 2 s at " + NotePoint(p) + "; lift the finger");
    return hand.Up();
  }

  // Along the route at full speed; the steering only keeps it out of the
  // walls: the zombies it does not look at.
  const eng::Vec3 toward = route_.Toward(frame, p, target);
  const Move360* mover = turn.player.movement.get();
  const float runSpeed = mover ? mover->speed * Move360::kSpeedFactor : 1;
  const SteerResult steer = SteerAmong(p, toward, runSpeed, {}, lastWay_, &Walkable);
  lastWay_ = steer.direction;
  return hand.Drag(turn.world, DragToward(steer.direction, 1));
}

}  // namespace game
