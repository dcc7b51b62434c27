#pragma once
// CameraOrbitNavigation: a desktop orbit camera for looking round a level
// outside play. After each frame the first held mouse button decides what a
// drag does — right zooms, left orbits, middle pans the orbited point — and
// the scroll wheel always zooms. Zoom steps are proportional to the distance,
// so they feel the same near and far.
#include <cstdint>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace game {

class CameraOrbitNavigation : public eng::Component {
  ENG_COMPONENT(CameraOrbitNavigation)

 public:
  // The point orbited; a "Cam Target" entity is made in front of the camera
  // when none is configured.
  eng::Ref<eng::Transform> target;
  eng::Vec3 targetOffset;  // subtracted from the camera position
  float distance = 5;  // how far in front the made target goes
  float maxDistance = 20;
  float minDistance = 0.6f;
  float xSpeed = 200;  // yaw per unit of "Mouse X", times 0.02, degrees
  float ySpeed = 200;  // pitch per unit of "Mouse Y", times 0.02, degrees
  int32_t yMinLimit = -80;  // pitch bounds, degrees
  int32_t yMaxLimit = 80;
  int32_t zoomRate = 40;
  float panSpeed = 0.3f;
  float zoomDampening = 5;  // smoothing rate of rotation and zoom, 1/s
  float xDeg = 0;  // yaw, degrees
  float yDeg = 0;  // pitch, degrees
  float currentDistance = 0;
  float desiredDistance = 0;
  eng::Quat currentRotation;
  eng::Quat desiredRotation;
  eng::Quat rotation;
  eng::Vec3 position;

  void Start() override;
  void LateUpdate() override;
  void Init();

  // Wraps once into -360..360, then clamps to min..max.
  static float ClampAngle(float angle, float min, float max);

  static void Reflect(eng::Fields<CameraOrbitNavigation>& f);

 private:
  void DragZoom(float dt);
  void Orbit(float dt);
  void Pan(eng::Transform& pivot);
};

}  // namespace game
