/*
 * Runs the character's fighting state: it picks targets for two aimers, blends the arms up and
 * down, turns the body, and handles the explosion, death, revival and relocation. Events from the
 * bus, registered in Awake, change the state, and LateUpdate then advances it each frame, first
 * the timed target search and then the body's turn. CheckTargets engages both aimers and sets
 * `weapons` to 2; WeaponEnd counts them back down and lowers the arms at 0. While `girar` is set
 * no search engages an aimer, until UpdateRotation sees the explosion time pass and searches
 * again. Steps that must wait about a frame, such as showing the body again, go through Schedule.
 */
#include "game/player/player.h"

#include <cmath>
#include <limits>

#include "engine/animation/animator.h"
#include "engine/animation/two_bone_ik.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/platform/json_record.h"
#include "engine/render/debug_draw.h"
#include "game/abilities/hability_manager.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"
#include "game/player/ik_data.h"
#include "game/player/model_data.h"
#include "game/player/move360.h"
#include "game/weapons/weapon_aim.h"

namespace game {

void Player::Awake() {
  // Templates must name the body; one built in code without it is its own body.
  if (!playerRotation) playerRotation = &transform();
  movement = GetComponent<Move360>();
  EventManager& bus = EventManager::instance();
  // The bus is given a raw `this`, so each registration here needs its matching Remove in
  // OnDestroy, with the same event and method; otherwise the bus would keep a pointer to a
  // destroyed component.
  bus.Register<&Player::StageInit>(ev::kInitStage, this);
  bus.Register<&Player::StageEnd>(ev::kPlayerOnGoal, this);
  bus.Register<&Player::StageEnd>(ev::kEndStage, this);
  bus.Register<&Player::WeaponEnd>(ev::kWeaponEnd, this);
  bus.Register<&Player::TakeEnemies>(ev::kTargetKilled, this);
  bus.Register<&Player::Relocate>(ev::kRelocatePlayer, this);
  bus.Register<&Player::StopMove>(ev::kEndTouching, this);
  bus.Register<&Player::Explode>(ev::kExplode, this);
  bus.Register<&Player::ExpolodeEnd>(ev::kExplodeEnd, this);
  bus.Register<&Player::Alive>(ev::kAlive, this);
  if (GameManager::instance) GameManager::instance->player = this;
}

void Player::OnDestroy() {
  EventManager& bus = EventManager::instance();
  bus.Remove<&Player::StageInit>(ev::kInitStage, this);
  bus.Remove<&Player::StageEnd>(ev::kPlayerOnGoal, this);
  bus.Remove<&Player::StageEnd>(ev::kEndStage, this);
  bus.Remove<&Player::WeaponEnd>(ev::kWeaponEnd, this);
  bus.Remove<&Player::TakeEnemies>(ev::kTargetKilled, this);
  bus.Remove<&Player::Relocate>(ev::kRelocatePlayer, this);
  bus.Remove<&Player::StopMove>(ev::kEndTouching, this);
  bus.Remove<&Player::Explode>(ev::kExplode, this);
  bus.Remove<&Player::ExpolodeEnd>(ev::kExplodeEnd, this);
  bus.Remove<&Player::Alive>(ev::kAlive, this);
}

bool Player::IsRunning(eng::SequenceHandle h) const { return world().scheduler().IsRunning(h); }

// Leaves `weapons` as it is: the count comes down as weapon-end events reach WeaponEnd.
void Player::StopAimers() {
  if (WeaponAim* a = weapon1.get()) a->Stop();
  if (WeaponAim* a = weapon2.get()) a->Stop();
}

// Both arms share one IK weight, 0 for lowered and 1 for raised.
void Player::SetArms(float weight) {
  if (eng::TwoBoneIKConstraint* c = Right.get()) c->SetWeight(weight);
  if (eng::TwoBoneIKConstraint* c = Left.get()) c->SetWeight(weight);
}

void Player::SetBodyActive(bool active) {
  if (eng::Transform* body = playerRotation.get()) body->entity().SetActive(active);
}

void Player::CheckTargets() {
  timmer = 0;
  searching = true;
  // `searching` is already true here, so the timer keeps running through an explosion or death and
  // the search is tried again later.
  if (girar) return;
  if (life <= 0) {
    StopAimers();
    return;
  }
  WeaponAim* aim1 = weapon1.get();
  WeaponAim* aim2 = weapon2.get();
  eng::Transform* body = playerRotation.get();
  // Emptied before the registry is asked, so with no registry or no body the loop below sees
  // nothing and both targets stay null.
  candidates_.clear();
  if (EnemyManager::instance && body)
    EnemyManager::instance->GetEnemies(body->position(), weaponRange, candidates_);
  // The range is measured from the body, but each weapon ranks enemies from its own `from` point,
  // so the two may choose differently. With weapons at x = -1 and x = 1 and enemies at x = -5 and
  // x = 6, the first compares 16 with 49 and takes -5, the second compares 36 with 25 and takes 6.
  const eng::Vec3 from1 = aim1 && aim1->from ? aim1->from->position() : eng::Vec3{};
  const eng::Vec3 from2 = aim2 && aim2->from ? aim2->from->position() : eng::Vec3{};
  eng::Transform* target1 = nullptr;
  eng::Transform* target2 = nullptr;
  float best1 = std::numeric_limits<float>::infinity();
  float best2 = best1;
  // Nearest first, and only a strictly nearer enemy replaces the one chosen:
  // on a tie the one the registry lists first wins.
  for (EnemyData* enemy : candidates_) {
    eng::Transform& t = enemy->transform();
    const eng::Vec3 p = t.position();
    const float d1 = (from1 - p).sqrMagnitude();
    const float d2 = (from2 - p).sqrMagnitude();
    if (d1 < best1) {
      best1 = d1;
      target1 = &t;
    }
    if (d2 < best2) {
      best2 = d2;
      target2 = &t;
    }
  }
  // Any finite distance beats the starting infinity, so one candidate is enough to fill both
  // targets: a lone enemy is shot at by both weapons.
  if (target1 && target2) {
    inZero = false;
    // ToZero and ToOne write the same arm weights, so a lowering in progress is stopped before the
    // raising starts.
    if (IsRunning(toZero)) StopSequence(toZero);
    toZero = {};
    if (!IsRunning(toOne) && !inOne) toOne = StartSequence(ToOne());
    if (eng::Animator* a = animator.get()) a->SetBool("Shooting", true);
    // Assigned rather than added: a repeated search must not push the count past two, and a count
    // that late weapon-end events took below 0 is put right.
    weapons = 2;
    if (aim1) aim1->Shoot(*target1);
    if (aim2) aim2->Shoot(*target2);
  } else {
    // Stops the timed search in LateUpdate. It starts again through ToCheck, a killed target or
    // the end of an explosion.
    searching = false;
    StopAimers();
  }
}

void Player::LateUpdate() {
  if (searching) {
    // The time is tested before this frame's is added: at 0.2 s a frame and a limit of 0.5, the
    // timer reads 0.2, 0.4, 0.6 and the search runs on the frame after it reached 0.6.
    if (timmer > timeToSearch) {
      timmer = 0;
      CheckTargets();
    }
    timmer += world().time().deltaTime;
  }
  UpdateRotation();
  DrawDebug();
}

void Player::DrawDebug() {
  eng::DebugDraw& lines = eng::DebugDraw::Of(world());
  eng::Transform* body = playerRotation.get();
  if (!lines.enabled() || !body || !body->entity().activeInHierarchy()) return;
  // Just above the ground, so the ring is not lost in it.
  lines.DrawCircle(body->position() + eng::Vec3{0, 0.05f, 0}, eng::Vec3::up(), weaponRange,
                   eng::Color{1, 0.85f, 0.2f, 1}, 64);
  for (const eng::Ref<WeaponAim>& ref : {weapon1, weapon2}) {
    const WeaponAim* aim = ref.get();
    const eng::Transform* pivot = aim ? aim->pivot.get() : nullptr;
    const eng::Transform* target = aim ? aim->target.get() : nullptr;
    if (pivot && target) lines.DrawLine(pivot->position(), target->position(), eng::Color{1, 0.3f, 0.2f, 1});
  }
}

void Player::UpdateRotation() {
  Move360* m = movement.get();
  if (life <= 0) {
    if (m) m->canRotate = false;
    return;
  }
  if (girar) {
    if (m) {
      m->canMove = true;
      m->canRotate = false;
    }
    if (world().time().time > finalExplosion) {
      if (eng::Animator* a = animator.get()) a->SetBool("Explode", false);
      targetAngle = 0;
      // Must be cleared before CheckTargets, which returns early while it is set.
      girar = false;
      invencible = !inStage;  // a stage that ended meanwhile keeps it safe
      if (m) m->canMove = true;
      CheckTargets();
      timmer = 0;
    }
    return;
  }
  WeaponAim* aim1 = weapon1.get();
  WeaponAim* aim2 = weapon2.get();
  eng::Transform* t1 = aim1 ? aim1->target.get() : nullptr;
  eng::Transform* t2 = aim2 ? aim2->target.get() : nullptr;
  eng::Transform* body = playerRotation.get();
  if (aim1 && aim2 && aim1->shooting && aim2->shooting && t1 && t2 && body) {
    if (m) m->canRotate = false;
    const eng::Vec3 p = body->position();
    // The sum of the two offsets from the body, so the body faces between its targets, leaning to
    // the farther one. Offsets of (4, 0, 0) and (0, 0, 4) give (4, 0, 4), a heading halfway
    // between them.
    eng::Vec3 aim = t1->position() + t2->position() - p * 2;
    // Turn in the horizontal plane only, whatever the height the body and
    // its targets stand at: the character stays upright.
    aim.y = 0;
    // Targets on exactly opposite sides cancel out and leave no direction to normalize; the body
    // keeps its facing.
    if (aim.sqrMagnitude() < 1e-10f) return;
    // A frame of 0.02 s blends 0.02 * 20 = 0.4 of the way to the aim direction.
    const eng::Vec3 facing = eng::Lerp(body->forward(), aim.normalized(),
                                       world().time().deltaTime * kAimTurnRate);
    body->LookAt(p + facing);
    return;
  }
  if (m) m->canRotate = true;
}

void Player::ToCheck() {
  // Enemies may report many times before the scheduled call runs; `checking` folds those reports
  // into one search, and engaged aimers need none.
  if (weapons > 0 || checking) return;
  checking = true;
  Schedule(&Player::TakeEnemies, world().time().deltaTime);
}

void Player::TakeEnemies() {
  checking = false;
  searching = true;
  CheckTargets();
}

void Player::WeaponEnd() {
  // Normally 2, 1, 0. An event that comes after Alive or Relocate zeroed the count takes it to -1,
  // which the test below turns away.
  --weapons;
  // Only the last aimer coming to rest lowers the arms; aimers resting after
  // a relocation or revive (the counter already 0) change nothing.
  if (weapons != 0) return;
  if (eng::Animator* a = animator.get()) a->SetBool("Shooting", false);
  inOne = false;
  if (IsRunning(toOne)) StopSequence(toOne);
  toOne = {};
  if (!IsRunning(toZero) && !inZero) toZero = StartSequence(ToZero());
}

eng::Sequence Player::ToOne() {
  // At 0.1 s a frame the weights are 0, 0.4 and 0.8; the loop ends before reaching 1, so the final
  // weight is set after it.
  for (float elapsed = 0; elapsed < kRaiseArmsTime; elapsed += world().time().deltaTime) {
    SetArms(elapsed / kRaiseArmsTime);
    co_await eng::NextFrame();
  }
  SetArms(1);
  inOne = true;
  toOne = {};
}

eng::Sequence Player::ToZero() {
  for (float elapsed = 0; elapsed < kLowerArmsTime; elapsed += world().time().deltaTime) {
    SetArms(1 - elapsed / kLowerArmsTime);
    co_await eng::NextFrame();
  }
  SetArms(0);
  inZero = true;
  toZero = {};
}

void Player::DoDamage() {
  if (invencible) return;
  --life;
  if (life > 0) return;
  // Set before the event goes out, so further hits on the dead character return at the top and
  // death is announced once.
  invencible = true;
  SetBodyActive(false);
  StopAimers();
  EventManager::instance().InvokeEvent(ev::kPlayerDead);
}

// Raises the explosion as an event instead of calling Explode; this component is registered for it
// and reacts along with any other listener.
void Player::StopMove() {
  eng::Transform* body = playerRotation.get();
  const bool shown = body && body->entity().activeSelf();
  // A paused game, a dead or hidden character and the lobby release nothing.
  if (life > 0 && shown && inStage && world().time().timeScale != 0)
    EventManager::instance().InvokeEvent(ev::kExplode);
}

void Player::Explode() {
  invencible = true;
  girar = true;
  if (eng::Animator* a = animator.get()) a->SetBool("Explode", true);
  // A second explosion during the first moves the end time on, counted from the later call.
  finalExplosion = world().time().time + explosionTime;
  StopAimers();
}

void Player::ExpolodeEnd() { invencible = !inStage; }

// Revives in steps: the body is shown about a frame later, then kExplodeAlive is raised, and one
// fixed step after that Explode runs. The character cannot be hurt while it waits for them.
void Player::Alive() {
  invencible = true;
  life = 1;
  if (WeaponAim* a = weapon1.get()) a->Relocate();
  if (WeaponAim* a = weapon2.get()) a->Relocate();
  weapons = 0;
  SetArms(0);
  if (eng::Animator* a = animator.get()) a->SetBool("Shooting", false);
  Schedule(&Player::ToEnableAndExplode, world().time().deltaTime);
}

void Player::ToEnableAndExplode() {
  SetBodyActive(true);
  Schedule(&Player::FinalExplode, world().time().deltaTime);
}

void Player::FinalExplode() {
  EventManager::instance().InvokeEvent(ev::kExplodeAlive);
  Schedule(&Player::Explode, world().time().fixedDeltaTime);
}

void Player::ToEnable() {
  // A zombie standing on the start point kills the character in the frame
  // between the relocation and this call; a dead body stays hidden.
  if (life > 0) SetBodyActive(true);
}

void Player::Relocate(const std::string& v) {
  const std::optional<eng::Vec3> p = eng::Vec3FromJson(v);
  if (!p || !std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z)) {
    eng::Log::Error("RelocatePlayer: the payload is not a position: " + v +
                    "; the character stays where it is");
    return;
  }
  // Nothing has been changed up to here, so a bad payload leaves the whole state untouched.
  girar = false;
  eng::Transform* body = playerRotation.get();
  if (body) body->SetPosition(*p);
  if (WeaponAim* a = weapon1.get()) a->Relocate();
  if (WeaponAim* a = weapon2.get()) a->Relocate();
  if (HabilityManager* h = entity().GetComponentInChildren<HabilityManager>(true)) h->Relocate();
  weapons = 0;
  inOne = false;
  if (IsRunning(toOne)) StopSequence(toOne);
  toOne = {};
  if (!IsRunning(toZero) && !inZero) toZero = StartSequence(ToZero());
  if (eng::Animator* a = animator.get()) a->SetBool("Shooting", false);
  invencible = false;
  // ToEnable shows the body only when life is above 0, so this has to be restored before that call
  // runs.
  life = 1;
  if (body) body->SetLocalRotation(eng::Quat::identity());
  Schedule(&Player::ToEnable, world().time().deltaTime);
  EventManager::instance().InvokeEvent(ev::kStartHability);
  if (Move360* m = movement.get()) m->canMove = true;
}

void Player::StageEnd() {
  inStage = false;
  // The zombies go on chasing until the stage is rebuilt; a character that
  // has won (or left) must not die behind the victory summary.
  invencible = true;
  SetBodyActive(false);
}

void Player::AddEnemy(EnemyData& enemy) { enemies.emplace_back(&enemy.transform()); }

void Player::RemoveEnemy(EnemyData& enemy) {
  for (auto it = enemies.begin(); it != enemies.end(); ++it)
    if (it->get() == &enemy.transform()) {
      // Erasing invalidates the iterator, so the method returns at once; an enemy listed twice
      // loses only its first entry.
      enemies.erase(it);
      return;
    }
}

// Required and Check apply to the field named just before them. A `timeToSearch` of 0 is accepted
// and makes the search run on practically every frame while `searching` is on.
void Player::Reflect(eng::Fields<Player>& f) {
  f.Field("Pet", &Player::Pet)
      .Field("playerRotation", &Player::playerRotation)
      .Required()
      .Field("weapon1", &Player::weapon1)
      .Required()
      .Field("weapon2", &Player::weapon2)
      .Required()
      .Field("animator", &Player::animator)
      .Required()
      .Field("Left", &Player::Left)
      .Required()
      .Field("Right", &Player::Right)
      .Required()
      .Field("weaponRange", &Player::weaponRange)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("explosionTime", &Player::explosionTime)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("timeToSearch", &Player::timeToSearch)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("ik", &Player::ik)
      .Field("model", &Player::model)
      .Field("gr", &Player::gr);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::Player)
