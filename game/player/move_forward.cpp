/*
 * Gates a constant push behind two switches set by bus events: `move` by the stage start, `moving`
 * by press and release. Update writes the velocity only while both are on.
 */
#include "game/player/move_forward.h"

#include "engine/core/entity.h"
#include "engine/physics/rigidbody.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"

namespace game {

void MoveForward::Start() {
  rb = GetComponent<eng::Rigidbody>();
  EventManager& bus = EventManager::instance();
  bus.Register<&MoveForward::Go>(ev::kInitTouch, this);
  bus.Register<&MoveForward::Stop>(ev::kEndTouch, this);
  bus.Register<&MoveForward::StageInit>(ev::kInitStage, this);
}

// Whatever entity carries it may be destroyed while the game runs.
void MoveForward::OnDestroy() {
  EventManager& bus = EventManager::instance();
  bus.Remove<&MoveForward::Go>(ev::kInitTouch, this);
  bus.Remove<&MoveForward::Stop>(ev::kEndTouch, this);
  bus.Remove<&MoveForward::StageInit>(ev::kInitStage, this);
}

void MoveForward::Update() {
  // Nothing in this class clears `move`, so after the first stage start only `moving` decides. The
  // whole vector is replaced: speed 1 on Z gives (0, 0, 1), wiping sideways or falling motion.
  if (!move || !moving) return;
  if (eng::Rigidbody* body = rb.get())
    body->SetVelocity(axis == Axis::X ? eng::Vec3{speed, 0, 0} : eng::Vec3{0, 0, speed});
}

void MoveForward::Reflect(eng::Fields<MoveForward>& f) {
  f.Enum("axis", &MoveForward::axis, {{"X", Axis::X}, {"Z", Axis::Z}}).Field("speed", &MoveForward::speed);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::MoveForward)
