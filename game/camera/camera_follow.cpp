#include "game/camera/camera_follow.h"

#include "engine/core/world_api.h"
#include "engine/render/components/occlusion_fade.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_manager.h"
#include "game/player/player.h"

namespace game {

void CameraFollow::Start() {
  offset = transform().position();
  // A frame can end before the first physics step has run; without this the
  // camera would be put at the origin for that frame.
  smoothedPosition = offset;
  follow = true;
  EventManager& bus = EventManager::instance();
  bus.Register<&CameraFollow::PlayerMoving>(ev::kStopCamera, this);
  bus.Register<&CameraFollow::PlayerEnd>(ev::kStartHability, this);
}

void CameraFollow::FixedUpdate() {
  if (!follow) return;
  if (!target && GameManager::instance)
    if (Player* player = GameManager::instance->player.get()) target = player->playerRotation;
  const eng::Transform* followed = target.get();
  if (!followed) return;
  const eng::Vec3 current = transform().position();
  const eng::Vec3 desired = followed->position() + offset;
  // The pull grows with the square of the lag, so a far camera snaps back
  // while a near one drifts in gently.
  const float lag = (current - desired).sqrMagnitude();
  smoothedPosition = eng::Lerp(current, desired, 2.0f * lag * world().time().fixedDeltaTime);
}

void CameraFollow::LateUpdate() {
  if (follow) transform().SetPosition(smoothedPosition);
  // Walls and blocks between the camera and the body it follows fade, so the
  // character is never hidden; with no body followed nothing stays faded.
  if (auto* fade = GetComponent<eng::OcclusionFade>()) fade->target = follow ? target : eng::Ref<eng::Transform>{};
}

void CameraFollow::PlayerMoving() {
  follow = false;
  // The old character is being destroyed; the next step looks up the new one.
  target.reset();
}

void CameraFollow::PlayerEnd() { Schedule(&CameraFollow::EnableFollow, world().time().deltaTime); }

void CameraFollow::EnableFollow() { follow = true; }

void CameraFollow::Reflect(eng::Fields<CameraFollow>& f) {
  f.Field("target", &CameraFollow::target)
      .Field("follow", &CameraFollow::follow)
      .Field("smoothSpeed", &CameraFollow::smoothSpeed)
      .Field("offset", &CameraFollow::offset)
      .Field("smoothedPosition", &CameraFollow::smoothedPosition);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::CameraFollow)
