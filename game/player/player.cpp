#include "game/player/player.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/json_record.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_manager.h"

namespace game {

void Player::Awake() {
  if (!playerRotation) playerRotation = &transform();
  EventManager::instance().Register<&Player::Relocate>(ev::kRelocatePlayer, this);
  if (GameManager::instance) GameManager::instance->player = this;
}

void Player::OnDestroy() {
  EventManager::instance().Remove<&Player::Relocate>(ev::kRelocatePlayer, this);
}

void Player::Relocate(const std::string& v) {
  auto p = eng::Vec3FromJson(v);
  if (!p) {
    eng::Log::Error("RelocatePlayer: payload is not a position: " + v);
    return;
  }
  if (eng::Transform* body = playerRotation.get()) body->SetPosition(*p);
  EventManager::instance().InvokeEvent(ev::kStartHability);
}

void Player::DoDamage() {}
void Player::ToCheck() {}

void Player::Reflect(eng::Fields<Player>& f) { f.Field("playerRotation", &Player::playerRotation); }

}  // namespace game

ENG_REGISTER_COMPONENT(game::Player)
