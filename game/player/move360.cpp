#include "game/player/move360.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/json_record.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"

namespace game {

void Move360::Start() {
  // The character's animator sits on its model, below this entity.
  animator = GetComponent<eng::Animator>();
  if (!animator) animator = entity().GetComponentInChildren<eng::Animator>(true);
  EventManager& bus = EventManager::instance();
  bus.Register<&Move360::Go>(ev::kTouching, this);
  bus.Register<&Move360::Panning>(ev::kPanning, this);
  bus.Register<&Move360::StopPanning>(ev::kEndSwipe, this);
  bus.Register<&Move360::Stop>(ev::kEndTouching, this);
  bus.Register<&Move360::StageInit>(ev::kInitStage, this);
  bus.Register<&Move360::StageEnd>(ev::kPlayerOnGoal, this);
  bus.Register<&Move360::StageEnd>(ev::kEndStage, this);
}

void Move360::OnDestroy() {
  EventManager& bus = EventManager::instance();
  bus.Remove<&Move360::Go>(ev::kTouching, this);
  bus.Remove<&Move360::Panning>(ev::kPanning, this);
  bus.Remove<&Move360::StopPanning>(ev::kEndSwipe, this);
  bus.Remove<&Move360::Stop>(ev::kEndTouching, this);
  bus.Remove<&Move360::StageInit>(ev::kInitStage, this);
  bus.Remove<&Move360::StageEnd>(ev::kPlayerOnGoal, this);
  bus.Remove<&Move360::StageEnd>(ev::kEndStage, this);
}

void Move360::Go() {
  moving = true;
  if (eng::Transform* turned = playerRotation.get()) rotation = turned->position() + turned->forward();
}

void Move360::SetInputY(float value) {
  if (eng::Animator* a = animator.get()) a->SetFloat("InputY", value);
}

void Move360::Panning(const std::string& v) {
  if (!move || !moving || !canMove) return;
  eng::Rigidbody* body = rb.get();
  if (!body || !body->entity().activeInHierarchy()) {
    SetInputY(0);
    return;
  }
  const std::optional<eng::Vec2> pan = eng::Vec2FromJson(v);
  if (!pan) {
    eng::Log::Error("Panning: the payload is not a 2-vector: " + v);
    return;
  }
  const eng::Vec2 steer = *pan / kPixelsPerUnit;
  const eng::Vec2 s = steer.normalized() * eng::Clamp(steer.magnitude() * kDeflectionGain, 0.0f, 1.0f);
  eng::Transform* turned = playerRotation.get();
  if (s.magnitude() > kDeadZone) {
    SetInputY(eng::Clamp(s.magnitude(), kSlowestWalk, 1.0f));
    velocity = eng::Vec3{s.x, 0, s.y} * speed * kSpeedFactor;
    if (canRotate && turned)
      rotation = turned->position() + eng::Lerp(turned->forward(), eng::Vec3{s.x, 0, s.y},
                                                rotationSpeed * world().time().deltaTime);
  } else {
    velocity = {};
    SetInputY(0);
    if (canRotate && turned) rotation = turned->position() + turned->forward();
  }
}

void Move360::StopPanning(const std::string& /*v*/) { SetInputY(0); }

void Move360::Stop() {
  moving = false;
  velocity = {};
}

void Move360::ResetPosition(eng::Vec3 pos) {
  if (eng::Rigidbody* body = rb.get()) body->transform().SetPosition(pos);
}

namespace {

bool GroundUnder(eng::Vec3 p) {
  eng::RaycastHit hit;
  return eng::Physics::Raycast(p + eng::Vec3::up() * Move360::kGroundProbeAbove, eng::Vec3::down(), hit,
                               Move360::kGroundProbeAbove + Move360::kGroundProbeBelow,
                               Move360::kGroundMask);
}

}  // namespace

eng::Vec3 Move360::StepOnGround(eng::Vec3 from, eng::Vec3 step) {
  // Where there is no ground under the body already (a test floor, a map
  // without ground colliders) nothing is known, and every step is taken.
  if (!GroundUnder(from) || GroundUnder(from + step)) return step;
  // At the edge: slide along it, as along a wall.
  const eng::Vec3 alongX{step.x, 0, 0}, alongZ{0, 0, step.z};
  const bool x = step.x != 0 && GroundUnder(from + alongX);
  const bool z = step.z != 0 && GroundUnder(from + alongZ);
  if (x && z) return std::abs(step.x) >= std::abs(step.z) ? alongX : alongZ;
  if (x) return alongX;
  if (z) return alongZ;
  return {};
}

void Move360::FixedUpdate() {
  eng::Rigidbody* body = rb.get();
  // The body goes only where the steps put it. A push from the pet or a
  // zombie leaves a velocity in the simulation, and with no gravity and no
  // drag it would carry the character on for ever, whatever the finger says.
  if (body) body->SetVelocity(eng::Vec3::zero());
  if (!move || !moving || !canMove || !hasMove) return;
  if (!body) return;
  hasMove = false;
  // From the transform, not the simulation's pose: a relocation placed the
  // transform since the last step, and a move from the old pose would undo it.
  const eng::Vec3 from = body->transform().position();
  body->MovePosition(from + StepOnGround(from, velocity * world().time().fixedDeltaTime));
}

void Move360::LateUpdate() {
  if (!move || !moving || !canMove || !canRotate) return;
  if (eng::Transform* turned = playerRotation.get()) turned->LookAt(rotation);
}

void Move360::Reflect(eng::Fields<Move360>& f) {
  f.Field("playerRotation", &Move360::playerRotation)
      .Required()
      .Field("speed", &Move360::speed)
      .Field("rotationSpeed", &Move360::rotationSpeed)
      .Field("rb", &Move360::rb)
      .Required();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::Move360)
