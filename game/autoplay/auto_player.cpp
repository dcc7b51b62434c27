#include "game/autoplay/auto_player.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/autoplay/route.h"
#include "game/core/game_manager.h"
#include "game/core/lobby_ui.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"
#include "game/enemies/generate_horde.h"
#include "game/enemies/zombie_boss.h"
#include "game/levels/map_data.h"
#include "game/player/move360.h"
#include "game/player/player.h"
#include "game/ui/ui_stage.h"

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

std::string Point(eng::Vec3 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.z));
  return text;
}

std::string Pixel(eng::Vec2 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
  return text;
}

eng::Vec3 Flat(eng::Vec3 v) { return {v.x, 0, v.z}; }

std::string Percent(float p) { return std::to_string(static_cast<int>(p * 100 + 0.5f)) + "%"; }

// The lobby's start control: the pointer relay inside the lobby panel. Its
// rectangle comes from the canvas, so the tap lands on it whatever the
// window size and layout.
eng::RectTransform* FindStartControl(eng::World& world) {
  eng::RectTransform* found = nullptr;
  world.ForEachEntity([&](eng::Entity& e) {
    if (found || !e.activeInHierarchy() || !e.GetComponent<LobbyUI>()) return;
    if (auto* relay = e.GetComponentInChildren<eng::PointerEvents>())
      found = relay->entity().GetComponent<eng::RectTransform>();
  });
  return found;
}

// The stage screen while its victory summary is up and the stage not yet
// left.
UIStage* FindVictory(eng::World& world) {
  UIStage* found = nullptr;
  world.ForEachEntity([&](eng::Entity& e) {
    if (found) return;
    UIStage* screen = e.GetComponent<UIStage>();
    eng::Entity* summary = screen ? screen->sumary.get() : nullptr;
    if (summary && summary->activeInHierarchy() && !screen->left()) found = screen;
  });
  return found;
}

// A shown button under `panel`, by name; any shown one for an empty name.
eng::RectTransform* FindButton(eng::Entity* panel, const char* name) {
  if (!panel || !panel->activeInHierarchy()) return nullptr;
  std::vector<eng::Button*> buttons;
  panel->GetComponentsInChildren<eng::Button>(buttons);
  for (eng::Button* b : buttons)
    if ((!*name || b->entity().name() == name) && b->entity().activeInHierarchy())
      return b->entity().GetComponent<eng::RectTransform>();
  return nullptr;
}

// What the death summary offers now, in the order a player takes it: close
// the "no video" panel, take the rewarded continue, or give up.
eng::RectTransform* FindDeathChoice(eng::World& world, const char** what) {
  eng::RectTransform* found = nullptr;
  world.ForEachEntity([&](eng::Entity& e) {
    if (found) return;
    const UIStage* screen = e.GetComponent<UIStage>();
    if (!screen || screen->left()) return;
    eng::Entity* dead = screen->sumaryDead.get();
    if (!dead || !dead->activeInHierarchy()) return;
    auto shown = [](const eng::Ref<eng::Entity>& ref) -> eng::RectTransform* {
      eng::Entity* b = ref.get();
      return b && b->activeInHierarchy() ? b->GetComponent<eng::RectTransform>() : nullptr;
    };
    if (eng::Entity* panel = screen->noVideo.get(); panel && panel->activeInHierarchy()) {
      std::vector<eng::Button*> buttons;
      panel->GetComponentsInChildren<eng::Button>(buttons);
      for (eng::Button* b : buttons)
        if (b->entity().activeInHierarchy()) {
          found = b->entity().GetComponent<eng::RectTransform>();
          *what = "no video: close the panel";
          return;
        }
    }
    if (screen->waitingVideo) return;
    if ((found = shown(screen->ContinueVideoBTN))) {
      *what = "died: take the rewarded continue";
    } else if ((found = shown(screen->NoContinueBTN))) {
      *what = "died again: give up";
    } else if ((found = shown(screen->ContinueBTN))) {
      *what = "died: the offer ran out; go on";
    }
  });
  return found;
}

}  // namespace

void AutoPlayer::Say(Doing doing, const std::string& detail) {
  doing_ = doing;
  Note(detail);
}

void AutoPlayer::Note(const std::string& detail) const {
  eng::Log::Info("autoplay: frame " + std::to_string(frame_) + ": " + detail);
}

void AutoPlayer::BeginStage(int level) {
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

Finger AutoPlayer::Up() {
  down_ = false;
  return {};
}

Finger AutoPlayer::Decide(eng::World& world) {
  frame_ = world.time().frameCount + 1;
  GameManager* manager = GameManager::instance;
  if (!manager) return Up();
  Player* player = manager->player.get();
  eng::Transform* body = player ? player->playerRotation.get() : nullptr;
  const bool alive = player && player->life > 0 && body && body->entity().activeInHierarchy();

  if (manager->inStage && alive && player->inStage) {
    lobbyFrames_ = 0;
    summaryCounted_ = false;
    return Play(world, *manager, *player, *body);
  }
  if (!manager->inStage && alive && manager->SceneReady && manager->TimeReady && manager->lastLevel) {
    summaryCounted_ = false;
    return Lobby(world, *manager);
  }

  lobbyFrames_ = 0;
  if (UIStage* victory = FindVictory(world)) return Summary(*victory);
  summaryCounted_ = false;
  const char* what = "";
  if (eng::RectTransform* choice = FindDeathChoice(world, &what)) return DeathSummary(*choice, what);
  summaryFrames_ = 0;
  if (doing_ == Doing::ToGoal || doing_ == Doing::Hunting) {
    if (player && player->life <= 0)
      Say(Doing::Dead, "the character died; waiting for the game to offer a restart");
    else if (player)
      Say(Doing::Won, "the stage ended; waiting for the next one");
    else
      Say(Doing::Waiting, "no character; waiting");
  }
  return Up();
}

Finger AutoPlayer::Lobby(eng::World& world, GameManager& /*manager*/) {
  if (++lobbyFrames_ < kSettleFrames) return Up();
  if (Finger shopping; doing_ != Doing::Starting && shopper_.Shop(world, frame_, shopping)) return shopping;
  // Lifted before each new press, so the game sees a fresh finger.
  if (down_ && doing_ != Doing::Starting) return Up();
  // A press that started nothing is lifted and tried again.
  if (down_ && frame_ - pressedAt_ > kSettleFrames) {
    Say(Doing::Waiting, "the tap started no stage; lift and tap again");
    return Up();
  }
  eng::RectTransform* control = FindStartControl(world);
  if (!control) {
    if (doing_ != Doing::Waiting || lobbyFrames_ == kSettleFrames)
      Say(Doing::Waiting, "the lobby shows no start control; waiting");
    return Up();
  }
  const eng::Vec2 at = control->GetScreenRect().center();
  if (doing_ != Doing::Starting) {
    Say(Doing::Starting, "lobby: tap the start control at " + Pixel(at));
    pressedAt_ = frame_;
  }
  down_ = true;
  press_ = at;
  routed_ = false;
  hunted_ = nullptr;
  givenUp_.clear();
  return {true, at};
}

Finger AutoPlayer::Summary(UIStage& screen) {
  if (!summaryCounted_) {
    summaryCounted_ = true;
    ++wins_;
    coinChosen_ = limits_.CoinVideo(wins_);
    coinPressed_ = false;
  }
  // Left to settle as a player would look at it, then one tap: down for a
  // frame, then up over the button, which is what clicks it.
  if (++summaryFrames_ < kSettleFrames) return Up();
  if (down_) {
    summaryFrames_ = 0;  // the next choice settles first
    return Up();
  }
  // The coin video plays; its end leaves the stage by itself.
  if (screen.waitingVideo) return Up();
  if (eng::RectTransform* close = FindButton(screen.noVideo.get(), ""))
    return Tap(*close, "no video: close the panel");
  if (coinChosen_ && !coinPressed_)
    if (eng::RectTransform* coin = FindButton(screen.sumary.get(), kCoinVideoButton)) {
      coinPressed_ = true;
      return Tap(*coin, "victory: press the coin video");
    }
  if (eng::RectTransform* next = FindButton(screen.sumary.get(), kNextLevelButton))
    return Tap(*next, "victory: tap next level");
  return Up();
}

Finger AutoPlayer::Tap(eng::RectTransform& button, const std::string& what) {
  const eng::Vec2 at = button.GetScreenRect().center();
  Say(Doing::Next, what + " at " + Pixel(at));
  down_ = true;
  press_ = at;
  return {true, at};
}

Finger AutoPlayer::DeathSummary(eng::RectTransform& button, const char* what) {
  if (++summaryFrames_ < kSettleFrames) return Up();
  if (down_) {
    // Lifted over the button, which clicks it; the next choice settles first.
    summaryFrames_ = 0;
    return Up();
  }
  const eng::Vec2 at = button.GetScreenRect().center();
  Say(Doing::Dead, std::string(what) + " at " + Pixel(at));
  down_ = true;
  press_ = at;
  return {true, at};
}

Finger AutoPlayer::Play(eng::World& world, GameManager& manager, Player& player,
                        eng::Transform& body) {
  const eng::Vec3 p = body.position();
  EnemyManager* enemies = EnemyManager::instance;
  if (doing_ == Doing::Starting) BeginStage(manager.currentLevel);

  // Where to go: the goal, or on a boss map whose goal is still closed the
  // nearest zombie, to stand off from it inside weapon range.
  eng::Vec3 target = p;
  bool hunting = false;
  float standoff = 0;
  if (manager.IsBossStage() && enemies && enemies->AnyAlive()) {
    enemies->GetEnemies(p, kHuntLookRadius, found_);
    // The boss's horde spawner, looked for now and then among all of them.
    if (frame_ - spawnersAt_ >= kReplanFrames * 4) {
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
    if (prey) {
      hunting = true;
      target = prey->transform().position();
      // The guns aim at the nearest zombies: stand off only once the prey
      // is the nearest, else close in on it.
      standoff = prey == found_.front() ? player.weaponRange * kHuntStandoff : 0;
      const EnemyController* controller = prey->controller();
      const float life = controller ? controller->life : 0;
      if (prey != hunted_ || doing_ != Doing::Hunting) {
        hunted_ = prey;
        huntedLife_ = life;
        huntedHarmedAt_ = frame_;
        Say(Doing::Hunting, "boss map, goal closed: hunt " + prey->data.id + " at " + Point(target));
      } else if (life < huntedLife_) {
        huntedLife_ = life;
        huntedHarmedAt_ = frame_;
      } else if (Distance(Flat(target), Flat(p)) > player.weaponRange || prey != found_.front()) {
        // Not in reach, or another zombie is nearer and draws the guns'
        // fire: nothing to expect yet.
        huntedHarmedAt_ = frame_;
      } else if (frame_ - huntedHarmedAt_ >= kHuntNoHarmFrames) {
        givenUp_.push_back(prey);
        hunted_ = nullptr;
        eng::Log::Info("autoplay: frame " + std::to_string(frame_) + ": " + prey->data.id +
                       " takes no harm from the guns; hunt another");
      }
    }
  }
  eng::Entity* map = manager.lastLevel.get();
  MapData* data = map ? map->GetComponent<MapData>() : nullptr;
  eng::Transform* goal = data ? data->goal.get() : nullptr;
  eng::Transform* start = data ? data->initialPosition.get() : nullptr;
  if (goal && start) middle_ = (goal->position() + start->position()) * 0.5f;
  if (!hunting) {
    if (goal) target = goal->position();
    if (doing_ != Doing::ToGoal) {
      hunted_ = nullptr;
      routed_ = false;
      goalWatch_.Reset();
      straightUntil_ = -1;
      Say(Doing::ToGoal, "to the goal at " + Point(target) + " from " + Point(p));
    }
    // The goal watch: a walk that has got no nearer the goal for a while
    // plans again and goes straight at it for a while.
    if (goalWatch_.Update(frame_, Distance(Flat(target), Flat(p)))) {
      routed_ = false;
      straightUntil_ = frame_ + kStraightFrames;
      Note("no nearer the goal in " + std::to_string(kGoalWatchFrames) + " frames at " + Point(p) +
           "; plan again and go straight at it");
    }
  } else {
    goalWatch_.Reset();
    straightUntil_ = -1;
  }

  // The route, planned again now and then and whenever its end moved.
  if (!routed_ || frame_ - plannedAt_ >= kReplanFrames || Distance(Flat(target), Flat(planned_)) > 1) {
    const bool onMesh = PlanRoute(p, target, route_);
    if (!routed_)
      eng::Log::Info("autoplay: frame " + std::to_string(frame_) + ": route of " +
                     std::to_string(route_.corners.size()) + " corner(s)" +
                     (onMesh ? (route_.status == eng::NavMeshPathStatus::PathPartial ? ", partial" : "")
                             : ", straight (no navigation mesh)"));
    routed_ = true;
    planned_ = target;
    plannedAt_ = frame_;
    corner_ = 0;
  }
  const std::vector<eng::Vec3>& corners = route_.corners;
  while (corner_ + 1 < corners.size() && Distance(Flat(corners[corner_]), Flat(p)) < kCornerReached)
    ++corner_;
  eng::Vec3 toward;
  if (!corners.empty()) toward = Flat(corners[corner_] - p);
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

  // The zombies round the character, with how fast each was seen to move
  // (a still one may yet start: it counts as a slow walker).
  zombies_.clear();
  seen_.swap(seenBefore_);
  seen_.clear();
  if (enemies) {
    enemies->GetEnemies(p, kAwareRadius, found_);
    const float dt = world.time().deltaTime;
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
  if (hunting) WatchHordes(p);

  // The stand-off watch: on the way to the goal, a character that has not
  // got anywhere for a while squeezes past what holds it up.
  if (hunting || Distance(Flat(p), Flat(anchor_)) > kStandOffMove) {
    anchor_ = p;
    anchorAt_ = frame_;
  } else if (frame_ - anchorAt_ >= kStandOffFrames) {
    anchorAt_ = frame_;
    squeezeUntil_ = frame_ + kSqueezeFrames;
    Note("stand-off: nowhere in " + std::to_string(kStandOffFrames) + " frames at " + Point(p) +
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
      eng::Log::Info("autoplay: frame " + std::to_string(frame_) + ": " + Name(steer.intent) +
                     ", nearest zombie at " + std::to_string(steer.nearest).substr(0, 4) +
                     ", room " + std::to_string(steer.room).substr(0, 4));
  }

  // The blast goes off when the finger lifts; it is pressed again in the
  // next frame.
  if (!steer.blast && frame_ >= lateUntil_) lateUntil_ = -1;
  if (steer.blast && down_ && frame_ - lastBlast_ >= kBlastCooldownFrames) {
    if (lateUntil_ < 0) {
      // Now and then the moment is missed.
      ++blasts_;
      lateUntil_ = frame_ + limits_.LateFrames(blasts_, stage_.lateChance);
      if (lateUntil_ > frame_) Note("late on the blast until frame " + std::to_string(lateUntil_));
    }
    if (frame_ < lateUntil_) return Drag(world, DragToward(steer.direction, steer.speed));
    lateUntil_ = -1;
    lastBlast_ = frame_;
    eng::Log::Info("autoplay: frame " + std::to_string(frame_) + ": lift to blast, zombie at " +
                   std::to_string(steer.nearest).substr(0, 4));
    return Up();
  }
  return Drag(world, DragToward(steer.direction, steer.speed));
}

void AutoPlayer::WatchHordes(eng::Vec3 p) {
  // A new horde shows its warning markers before its members appear: their
  // places count as zombies from the first frame they are known.
  for (const eng::Ref<GenerateHorde>& ref : spawners_) {
    const GenerateHorde* horde = ref.get();
    if (!horde || horde->useds.empty()) continue;
    if (horde->useds.front() != hordeFirst_) {
      hordeFirst_ = horde->useds.front();
      hordeAt_ = frame_;
      eng::Log::Info("autoplay: frame " + std::to_string(frame_) + ": a horde is coming at " +
                     Point(hordeFirst_));
    }
    if (frame_ - hordeAt_ > kHordeWarningFrames) continue;
    for (const eng::Vec3& at : horde->useds)
      if (Distance(Flat(at), Flat(p)) < kAwareRadius) zombies_.push_back({at, kUnseenZombieSpeed});
  }
}

Finger AutoPlayer::Drag(eng::World& world, eng::Vec2 drag) {
  // Found, not made: the player only reads the World.
  const eng::Screen* found = world.FindService<eng::Screen>();
  const eng::Screen screen = found ? *found : eng::Screen{};
  const eng::Vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
  const eng::Vec2 centre = size * 0.5f;
  if (!down_) {
    // A new press stands still for its first frame, as a finger does.
    down_ = true;
    press_ = centre;
    return {true, press_};
  }
  eng::Vec2 at = press_ + drag;
  const bool inside = at.x >= 0 && at.y >= 0 && at.x < size.x && at.y < size.y;
  if (!inside) {
    if (press_ != centre) return Up();  // pressed again from the centre next frame
    // Even from the centre the drag does not fit: as far as the screen goes.
    const float room = std::min(centre.x, centre.y) - 1;
    at = press_ + drag.normalized() * std::max(0.0f, room);
  }
  return {true, at};
}

}  // namespace game
