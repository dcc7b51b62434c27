#include "game/camera/camera_effect.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/math/mathf.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"

namespace game {

void CameraEffect::Awake() {
  Validate();
  if (!cam) eng::Log::Error("CameraEffect on " + transform().Path() + ": no cam configured");
  if (effectTime < 0)
    eng::Log::Error("CameraEffect on " + transform().Path() +
                    ": effectTime is negative; the kick is skipped");
}

void CameraEffect::Start() {
  EventManager& bus = EventManager::instance();
  bus.Register<&CameraEffect::RelocatePlayer>(ev::kExplode, this);
  bus.Register<&CameraEffect::RelocatePlayer>(ev::kExplodeAlive, this);
}

void CameraEffect::Validate() {
  if (initialFov >= endFov) endFov = initialFov + 1;
}

void CameraEffect::RelocatePlayer() {
  eng::Camera* camera = cam.get();
  if (!camera) return;
  camera->fieldOfView = static_cast<float>(initialFov);
  // A negative length would never get anywhere and hold the view forever.
  if (effectTime < 0) return;
  StartSequence(Kick());
}

float CameraEffect::KickScale() const {
  // Found, never made: a camera without the game around it kicks in full.
  const eng::Entity* global = world().FindWithTag(GameGlobal::kTag);
  const GameProgress* progress = global ? global->GetComponent<GameProgress>() : nullptr;
  return progress && progress->reduceCameraShake == 1 ? kReducedKick : 1.0f;
}

eng::Sequence CameraEffect::Kick() {
  const float from = static_cast<float>(initialFov);
  const float to = from + (static_cast<float>(endFov) - from) * KickScale();
  // A zero effectTime gives an infinite step: the kick jumps to each end.
  const float step = 1.0f / (effectTime * 0.5f);
  float p = 0;
  // The loops test the live field of view, so an overlapping kick that has
  // already moved it ends this one's half early.
  while (cam && cam->fieldOfView < to) {
    cam->fieldOfView = eng::Lerp(from, to, p);
    co_await eng::NextFrame{};
    p += step * world().time().deltaTime;
  }
  if (!cam) co_return;
  cam->fieldOfView = to;
  p = 0;
  while (cam && cam->fieldOfView > from) {
    cam->fieldOfView = eng::Lerp(to, from, p);
    co_await eng::NextFrame{};
    p += step * world().time().deltaTime;
  }
  if (cam) cam->fieldOfView = from;
}

void CameraEffect::Reflect(eng::Fields<CameraEffect>& f) {
  f.Field("cam", &CameraEffect::cam)
      .Field("initialFov", &CameraEffect::initialFov)
      .Field("endFov", &CameraEffect::endFov)
      .Field("effectTime", &CameraEffect::effectTime);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::CameraEffect)
