/*
 * Drives a pet that walks after the player, runs at enemies, bites them and runs back. Update
 * measures `distance`, lets the step for `estado` choose target, speed and animation, and sends
 * the animation's trigger. FixedUpdate turns `distance` and `current` into velocity along the
 * pet's forward direction, and LateUpdate aims that direction at the target or, without one, at
 * the player. `distance` is a square, taken to the target while there is one and otherwise to the
 * player.
 */
#include "game/pets/follow.h"

#include "engine/animation/animator.h"
#include "engine/assets/parse_context.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/math/number_format.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"
#include "game/player/player.h"
#include "game/sound/sound_controller.h"

namespace game {

namespace {

constexpr const char* kSpeedParameter = "InputY";

// "InputY" is the share of the running speed in use: a pet whose running
// speed is not above 0 could never move at all.
bool CheckFollow(const Follow& f, eng::ParseContext& ctx) {
  if (f.high.speed > 0) return true;
  eng::FieldScope scope(ctx, ".high.speed");
  return ctx.Fail("must be above 0 (the running speed), got " + eng::FormatFloat(f.high.speed));
}

}  // namespace

std::string_view Follow::TriggerOf(AnimState s) {
  switch (s) {
    case AnimState::walk: return "Walk";
    case AnimState::atacking: return "Attack";
    case AnimState::run: return "Run";
    case AnimState::Idle: return "Idle";
  }
  return "Idle";
}

void Follow::Start() {
  if (!anim) anim = entity().GetComponentInChildren<eng::Animator>(true);
  current = normal;
}

void Follow::Update() {
  const eng::Vec3 here = transform().position();
  if (eng::Transform* p = player.get()) {
    // No root is taken: 3 units away gives 9, so a limit compared with `distance` must be a square
    // too.
    distance = (here - p->position()).sqrMagnitude();
  } else {
    Player* character = GameManager::instance ? GameManager::instance->player.get() : nullptr;
    eng::Transform* body = character ? character->playerRotation.get() : nullptr;
    if (!body) return;
    player = body;
  }
  if (eng::Transform* t = target.get()) distance = (here - t->position()).sqrMagnitude();

  if (GameManager::instance && GameManager::instance->inStage) {
    switch (estado) {
      case state::follow: StepFollow(); break;
      case state::atacking: StepAtacking(); break;
      case state::returning: StepReturning(); break;
    }
  }

  if (animState != lastAnimState) {
    lastAnimState = animState;
    if (eng::Animator* a = anim.get()) a->SetTrigger(TriggerOf(animState));
  }
}

void Follow::StepFollow() {
  // Speeds of 2 and 8 give 0.25; the test keeps a running speed of 0 from dividing.
  if (eng::Animator* a = anim.get())
    a->SetFloat(kSpeedParameter, high.speed > 0 ? current.speed / high.speed : 0.0f);
  animState = distance > kIdleDistance ? AnimState::walk : AnimState::Idle;
  FindEnemies();
  // One active enemy is enough to start the chase; with `target` cleared, StepAtacking makes the
  // choice through FindTarget on its first step.
  for (EnemyData* enemy : found_)
    if (enemy->entity().activeInHierarchy()) {
      estado = state::atacking;
      current = high;
      target.reset();
      return;
    }
}

void Follow::FindEnemies() {
  if (EnemyManager::instance)
    EnemyManager::instance->GetEnemies(transform().position(), distanceToAtack, found_);
  else
    found_.clear();
}

EnemyController* Follow::TargetController() {
  eng::Transform* t = target.get();
  if (!t) return nullptr;
  // The component is looked up only when `target` has changed; a target without an EnemyController
  // is remembered as null and not searched again.
  if (!(controllerOf_ == target)) {
    controllerOf_ = target;
    targetController_ = t->entity().GetComponent<EnemyController>();
  }
  return targetController_.get();
}

void Follow::StepAtacking() {
  animState = AnimState::run;
  // A zombie at no life is dead, though it lies there (hidden, its collider
  // off) until the level is rebuilt: one brought to exactly 0 must be let go
  // too, or the pet would stand on the spot for the rest of the stage.
  if (EnemyController* c = TargetController(); c && c->life <= 0) target.reset();
  eng::Transform* t = target.get();
  if (!t || !t->entity().activeInHierarchy()) {
    target.reset();
    // `distanceToReturn` is a plain length, so it is squared here: 10 allows a search for new prey
    // up to a `distance` of 100.
    if (distance <= distanceToReturn * distanceToReturn) FindTarget();
    t = target.get();
  }
  if (t && t->entity().activeInHierarchy()) {
    if (Touching(*t)) {
      // Holds the pet still for the bite, as FixedUpdate stops it at `distance` <=
      // `kStopDistance`; the next Update measures afresh.
      distance = kStopDistance;
      animState = AnimState::atacking;
      Bite();
    }
  } else {
    estado = state::returning;
  }
}

void Follow::FindTarget() {
  const eng::Vec3 here = transform().position();
  FindEnemies();
  // Nearest first: taking every one at most as far as the best so far lets
  // the last of equally near enemies win. A registered enemy put away
  // (inactive) is no prey: the pet would only run to where it was.
  float best = distanceToAtack * distanceToAtack;
  for (EnemyData* enemy : found_) {
    if (!enemy->entity().activeInHierarchy()) continue;
    eng::Transform& t = enemy->transform();
    const float d = (here - t.position()).sqrMagnitude();
    // With a `distanceToAtack` of 5, `best` starts at 25; squares of 16, 9 and 9 leave the last
    // enemy as the target.
    if (d <= best) {
      best = d;
      target = &t;
    }
  }
}

bool Follow::Touching(const eng::Transform& aim) const {
  eng::RaycastHit hit;
  const eng::Vec3 from = transform().position() + eng::Vec3::up() * biteHeight;
  if (!eng::Physics::Raycast(from, transform().forward(), hit, kBiteReach, kEnemyMask)) return false;
  // Another enemy hit in front of the target does not count, so the pet runs on instead of biting.
  return hit.transform() == &aim;
}

// Called only while the pet touches its target, so `acum` counts contact time. With `rtf` 0.5 and
// frames of 0.2 the third call bites at 0.6, and the 0.1 over is dropped.
void Follow::Bite() {
  acum += world().time().deltaTime;
  if (acum < rtf) return;
  acum = 0;
  if (EnemyController* c = TargetController()) {
    c->ReceiveDamage("Pet", damage);
    SoundController::Request(biteSound);
  }
}

void Follow::StepReturning() {
  animState = AnimState::run;
  // StepAtacking leaves `target` null on its way here, so `distance` is to the player. Enemies are
  // not looked for again until the pet is back in the follow state.
  if (distance > kStopDistance) return;
  if (eng::Rigidbody* body = rb.get()) body->SetVelocity(eng::Vec3::zero());
  estado = state::follow;
  current = normal;
}

void Follow::FixedUpdate() {
  eng::Rigidbody* body = rb.get();
  if (!body) return;
  body->SetVelocity(distance <= kStopDistance ? eng::Vec3::zero()
                                              : transform().forward() * current.speed);
}

void Follow::LateUpdate() {
  if (eng::Transform* t = target.get()) {
    transform().LookAt(t->position());
  } else if (eng::Transform* p = player.get()) {
    transform().LookAt(p->position());
  }
}

void Follow::data::Reflect(eng::Fields<data>& f) {
  // Both `normal` and `high` pass through here, so 0 is allowed; CheckFollow then refuses it for
  // `high` alone.
  f.Field("speed", &data::speed)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("angularSpeed", &data::angularSpeed)
      .Field("acceleration", &data::acceleration);
}

void Follow::Reflect(eng::Fields<Follow>& f) {
  f.Field("biteSound", &Follow::biteSound)
      .Field("player", &Follow::player)
      .Field("rb", &Follow::rb)
      .Required()
      .Field("anim", &Follow::anim)
      .Field("distanceToAtack", &Follow::distanceToAtack)
      .Check(eng::Positive, "must be above 0")
      .Field("distanceToReturn", &Follow::distanceToReturn)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("damage", &Follow::damage)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("rtf", &Follow::rtf)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("normal", &Follow::normal)
      .Required()
      .Field("high", &Follow::high)
      .Required()
      .Field("biteHeight", &Follow::biteHeight)
      .Rule(CheckFollow);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::Follow)
