#pragma once
// CameraFollow: the game camera. It keeps the offset it was placed with from
// the player's body and catches up with it, harder the farther it lags. It is
// told to let go of the body while the character is swapped ("StopCamera")
// and picks up the new one a frame after the new character is placed
// ("StartHability"). It never rotates. An OcclusionFade beside it is
// pointed at the followed body, so what stands in front of it fades.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"

namespace game {

class CameraFollow : public eng::Component {
  ENG_COMPONENT(CameraFollow)

 public:
  // What is followed; the game manager's player body when left empty.
  eng::Ref<eng::Transform> target;
  bool follow = false;
  // Kept for templates that set it; the catch-up does not read it.
  float smoothSpeed = 0.125f;
  // Camera position minus target position, taken from where the camera stands
  // at start.
  eng::Vec3 offset;
  // Where the last physics step wants the camera; applied after each frame.
  eng::Vec3 smoothedPosition;

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  void PlayerMoving();
  void PlayerEnd();
  void EnableFollow();

  static void Reflect(eng::Fields<CameraFollow>& f);
};

}  // namespace game
