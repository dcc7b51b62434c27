#include "game/autoplay/skilled_player.h"

#include <algorithm>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "game/autoplay/hand.h"
#include "game/autoplay/notes.h"
#include "game/autoplay/route.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"
#include "game/enemies/generate_horde.h"
#include "game/enemies/zombie_boss.h"
#include "game/levels/map_data.h"
#include "game/player/move360.h"
#include "game/player/player.h"

namespace game {
namespace {

const char* Name(SteerIntent intent) {
  switch (intent) {
    case SteerIntent::Walk: return "walk";
    case SteerIntent::Hold: return "hold";
    case SteerIntent::GiveWay: return "give way";
    case SteerIntent::BackOff: return "back off";
  }
  return "?";
}

std::string Percent(float p) { return std::to_string(static_cast<int>(p * 100 + 0.5f)) + "%"; }

}  // namespace

void SkilledPlayer::Note(const std::string& detail) const { AutoplayNote(frame_, detail); }

void SkilledPlayer::BeginStage(int level, int frame) {
  frame_ = frame;
  mode_ = Mode::None;
  route_.Reset();
  hunted_ = nullptr;
  givenUp_.clear();
  stage_ = limits_.ForStage(++stages_, level);
  stageAt_ = frame_;
  lookedAt_ = -1000000;
  lateUntil_ = -1;
  squeezeUntil_ = -1;
  anchorAt_ = frame_;
  Note("stage " + std::to_string(stages_) + " (level " + std::to_string(level) + "): looks every " +
       std::to_string(stage_.lookFrames) + " frame(s), late on a blast " + Percent(stage_.lateChance) +
       (stage_.bold ? ", trusts narrow gaps" : "") +
       (stage_.lapseAt >= 0 ? ", looks away " + std::to_string(stage_.lapseAt) + " frames in" : ""));
}

EnemyData* SkilledPlayer::Prey(const StageTurn& turn, float& standoff) {
  const eng::Vec3 p = turn.position;
  EnemyManager* enemies = EnemyManager::instance;
  if (!turn.manager.IsBossStage() || !enemies || !enemies->AnyAlive()) return nullptr;
  enemies->GetEnemies(p, kHuntLookRadius, found_);
  // The boss's horde spawner, looked for now and then among all of them.
  if (frame_ - spawnersAt_ >= kSpawnerLookFrames) {
    spawnersAt_ = frame_;
    spawners_.clear();
    for (EnemyData* e : found_)
      if (const ZombieBoss* boss = e->entity().GetComponentInChildren<ZombieBoss>(true))
        if (boss->hordeSpawn) spawners_.push_back(boss->hordeSpawn);
  }
  EnemyData* prey = nullptr;
  for (EnemyData* e : found_)
    if (std::find(givenUp_.begin(), givenUp_.end(), e) == givenUp_.end()) {
      prey = e;
      break;
    }
  // Every one left was given up on: try them all again.
  if (!prey && !found_.empty()) {
    givenUp_.clear();
    prey = found_.front();
  }
  if (!prey) return nullptr;
  const eng::Vec3 target = prey->transform().position();
  // The guns aim at the nearest zombies: stand off only once the prey is
  // the nearest, else close in on it.
  standoff = prey == found_.front() ? turn.player.weaponRange * kHuntStandoff : 0;
  const EnemyController* controller = prey->controller();
  const float life = controller ? controller->life : 0;
  if (prey != hunted_ || mode_ != Mode::Hunting) {
    hunted_ = prey;
    huntedLife_ = life;
    huntedHarmedAt_ = frame_;
    mode_ = Mode::Hunting;
    Note("boss map, goal closed: hunt " + prey->data.id + " at " + NotePoint(target));
  } else if (life < huntedLife_) {
    huntedLife_ = life;
    huntedHarmedAt_ = frame_;
  } else if (Distance(Flat(target), Flat(p)) > turn.player.weaponRange || prey != found_.front()) {
    // Not in reach, or another zombie is nearer and draws the guns' fire:
    // nothing to expect yet.
    huntedHarmedAt_ = frame_;
  } else if (frame_ - huntedHarmedAt_ >= kHuntNoHarmFrames) {
    givenUp_.push_back(prey);
    hunted_ = nullptr;
    Note(prey->data.id + " takes no harm from the guns; hunt another");
  }
  return prey;
}

void SkilledPlayer::LookAround(const StageTurn& turn) {
  // A still zombie may yet start: it counts as a slow walker.
  zombies_.clear();
  seen_.swap(seenBefore_);
  seen_.clear();
  EnemyManager* enemies = EnemyManager::instance;
  if (!enemies) return;
  enemies->GetEnemies(turn.position, kAwareRadius, found_);
  const float dt = turn.world.time().deltaTime;
  for (EnemyData* e : found_) {
    const eng::Vec3 at = e->transform().position();
    float speed = kUnseenZombieSpeed;
    for (const Seen& before : seenBefore_)
      if (before.enemy == e) {
        const float moved = dt > 0 ? Distance(Flat(at), Flat(before.position)) / dt : 0;
        speed = std::clamp(std::max(moved, before.speed * kSpeedMemory), kSlowestZombie, kFastestZombie);
        break;
      }
    seen_.push_back({e, at, speed});
    zombies_.push_back({at, speed});
  }
}

Finger SkilledPlayer::Play(const StageTurn& turn, Hand& hand) {
  frame_ = turn.frame;
  const eng::Vec3 p = turn.position;
  Player& player = turn.player;

  // Where to go: the goal, or on a boss map whose goal is still closed the
  // nearest zombie, to stand off from it inside weapon range.
  float standoff = 0;
  const EnemyData* prey = Prey(turn, standoff);
  const bool hunting = prey != nullptr;
  eng::Vec3 target = hunting ? prey->transform().position() : p;
  eng::Entity* map = turn.manager.lastLevel.get();
  MapData* data = map ? map->GetComponent<MapData>() : nullptr;
  eng::Transform* goal = data ? data->goal.get() : nullptr;
  eng::Transform* start = data ? data->initialPosition.get() : nullptr;
  if (goal && start) middle_ = (goal->position() + start->position()) * 0.5f;
  if (!hunting) {
    if (goal) target = goal->position();
    if (mode_ != Mode::ToGoal) {
      mode_ = Mode::ToGoal;
      hunted_ = nullptr;
      route_.Reset();
      goalWatch_.Reset();
      straightUntil_ = -1;
      Note("to the goal at " + NotePoint(target) + " from " + NotePoint(p));
    }
    // The goal watch: a walk that has got no nearer the goal for a while
    // plans again and goes straight at it for a while.
    if (goalWatch_.Update(frame_, Distance(Flat(target), Flat(p)))) {
      route_.Reset();
      straightUntil_ = frame_ + kStraightFrames;
      Note("no nearer the goal in " + std::to_string(kGoalWatchFrames) + " frames at " + NotePoint(p) +
           "; plan again and go straight at it");
    }
  } else {
    goalWatch_.Reset();
    straightUntil_ = -1;
  }

  eng::Vec3 toward = route_.Toward(frame_, p, target);
  if (!hunting && frame_ < straightUntil_) toward = Flat(target - p);
  if (hunting && Distance(Flat(target), Flat(p)) <= standoff) {
    toward = {};
    // Too near: fall back, slanting round the middle of the map rather than
    // into the far end, where a chase would corner the character.
    if (Distance(Flat(target), Flat(p)) < standoff - kHuntSlack) {
      const eng::Vec3 away = Flat(p - target).normalized();
      const eng::Vec3 left = TurnedAboutUp(away, -kFallBackSlant);
      const eng::Vec3 right = TurnedAboutUp(away, kFallBackSlant);
      const eng::Vec3 toMiddle = Flat(middle_ - p);
      toward = eng::Dot(left, toMiddle) >= eng::Dot(right, toMiddle) ? left : right;
    }
  }

  LookAround(turn);
  if (hunting) WatchHordes(p);

  // The stand-off watch: on the way to the goal, a character that has not
  // got anywhere for a while squeezes past what holds it up.
  if (hunting || Distance(Flat(p), Flat(anchor_)) > kStandOffMove) {
    anchor_ = p;
    anchorAt_ = frame_;
  } else if (frame_ - anchorAt_ >= kStandOffFrames) {
    anchorAt_ = frame_;
    squeezeUntil_ = frame_ + kSqueezeFrames;
    Note("stand-off: nowhere in " + std::to_string(kStandOffFrames) + " frames at " + NotePoint(p) +
         "; squeeze past");
  }
  SteeringTuning tuning = steering;
  if (frame_ < squeezeUntil_ || frame_ < straightUntil_) {
    tuning.comfort = std::min(tuning.comfort, kSqueezeComfort);
    tuning.danger = std::min(tuning.danger, kSqueezeDanger);
  } else if (stage_.bold) {
    tuning.comfort = std::min(tuning.comfort, kBoldComfort);
    tuning.danger = std::min(tuning.danger, kBoldDanger);
  }

  // The zombies are looked at every few frames; in between the finger keeps
  // to what was decided.
  const Move360* mover = player.movement.get();
  const float runSpeed = mover ? mover->speed * Move360::kSpeedFactor : 1;
  // Now and then it looks away for a moment: it walks the route blind, and
  // sets off no blast, however near a zombie comes.
  const int intoStage = frame_ - stageAt_;
  const bool lapse = stage_.lapseAt >= 0 && intoStage >= stage_.lapseAt &&
                     intoStage < stage_.lapseAt + HumanLimits::kLapseFrames;
  if (lapse && intoStage == stage_.lapseAt) Note("looks away from the zombies for a moment");
  if (lapse) {
    steer_ = SteerAmong(p, toward, runSpeed, {}, lastWay_, &Walkable, tuning);
  } else if (frame_ - lookedAt_ >= stage_.lookFrames) {
    lookedAt_ = frame_;
    steer_ = SteerAmong(p, toward, runSpeed, zombies_, lastWay_, &Walkable, tuning);
  }
  const SteerResult& steer = steer_;
  lastWay_ = steer.direction;
  if (steer.intent != intent_) {
    intent_ = steer.intent;
    if (steer.intent == SteerIntent::GiveWay || steer.intent == SteerIntent::BackOff)
      Note(std::string(Name(steer.intent)) + ", nearest zombie at " + std::to_string(steer.nearest).substr(0, 4) +
           ", room " + std::to_string(steer.room).substr(0, 4));
  }

  // The blast goes off when the finger lifts; it is pressed again in the
  // next frame.
  if (!steer.blast && frame_ >= lateUntil_) lateUntil_ = -1;
  if (steer.blast && hand.down() && frame_ - lastBlast_ >= kBlastCooldownFrames) {
    if (lateUntil_ < 0) {
      // Now and then the moment is missed.
      ++blasts_;
      lateUntil_ = frame_ + limits_.LateFrames(blasts_, stage_.lateChance);
      if (lateUntil_ > frame_) Note("late on the blast until frame " + std::to_string(lateUntil_));
    }
    if (frame_ < lateUntil_) return hand.Drag(turn.world, DragToward(steer.direction, steer.speed));
    lateUntil_ = -1;
    lastBlast_ = frame_;
    Note("lift to blast, zombie at " + std::to_string(steer.nearest).substr(0, 4));
    return hand.Up();
  }
  return hand.Drag(turn.world, DragToward(steer.direction, steer.speed));
}

void SkilledPlayer::WatchHordes(eng::Vec3 p) {
  // A new horde shows its warning markers before its members appear: their
  // places count as zombies from the first frame they are known.
  for (const eng::Ref<GenerateHorde>& ref : spawners_) {
    const GenerateHorde* horde = ref.get();
    if (!horde || horde->useds.empty()) continue;
    if (horde->useds.front() != hordeFirst_) {
      hordeFirst_ = horde->useds.front();
      hordeAt_ = frame_;
      Note("a horde is coming at " + NotePoint(hordeFirst_));
    }
    if (frame_ - hordeAt_ > kHordeWarningFrames) continue;
    for (const eng::Vec3& at : horde->useds)
      if (Distance(Flat(at), Flat(p)) < kAwareRadius) zombies_.push_back({at, kUnseenZombieSpeed});
  }
}

}  // namespace game
