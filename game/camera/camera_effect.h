#pragma once
// CameraEffect: the field-of-view kick of every explosion of the player. The
// view widens from initialFov to endFov over half of effectTime and narrows
// back over the other half. A new explosion starts a new kick without
// stopping one that is running; both write the field of view until each ends.
// With the player's "reduce camera shake" setting on, a kick widens the view
// by a quarter of endFov - initialFov, in the same time.
#include <cstdint>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/render/components/camera.h"

namespace game {

class CameraEffect : public eng::Component {
  ENG_COMPONENT(CameraEffect)

 public:
  eng::Ref<eng::Camera> cam;
  int32_t initialFov = 60;  // resting field of view, degrees
  int32_t endFov = 61;      // widest field of view of the kick, degrees; above initialFov
  float effectTime = 0.5f;  // seconds for the whole kick, up and down

  void Awake() override;
  void Start() override;
  void RelocatePlayer();
  // Keeps endFov above initialFov: a kick must widen the view.
  void Validate();

  static void Reflect(eng::Fields<CameraEffect>& f);

  // Share of the kick left with the reduced shake setting on.
  static constexpr float kReducedKick = 0.25f;

 private:
  // kReducedKick while the setting is on, else 1; read as each kick starts.
  float KickScale() const;
  eng::Sequence Kick();
};

}  // namespace game
