/*
 * Places the camera each frame from three things: the pivot's position, a rotation and a smoothed
 * distance. Init reads all of them from the scene, so it must run before the first LateUpdate.
 * There the held button changes the desired distance, the rotation or the pivot, and then the
 * camera position is recomputed from the result. Pan therefore never moves the camera itself; it
 * follows because its pivot moved.
 */
#include "game/camera/camera_orbit_navigation.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/world_api.h"
#include "engine/math/mathf.h"
#include "engine/platform/input.h"

namespace game {

namespace {
constexpr int kLeftButton = 0;
constexpr int kRightButton = 1;
constexpr int kMiddleButton = 2;
}  // namespace

void CameraOrbitNavigation::Start() { Init(); }

void CameraOrbitNavigation::Init() {
  eng::Transform& cam = transform();
  if (!target) {
    eng::Entity& made = world().CreateEntity("Cam Target");
    made.transform().SetPosition(cam.position() + cam.forward() * distance);
    target = &made.transform();
  }
  // The measured distance replaces the configured one. Current and desired start out equal, so no
  // zoom is pending unless the distance lies outside minDistance..maxDistance.
  distance = eng::Distance(cam.position(), target->position());
  currentDistance = distance;
  desiredDistance = distance;
  position = cam.position();
  rotation = cam.rotation();
  currentRotation = rotation;
  desiredRotation = rotation;
  xDeg = eng::Angle(eng::Vec3::right(), cam.right());
  yDeg = eng::Angle(eng::Vec3::up(), cam.up());
}

void CameraOrbitNavigation::LateUpdate() {
  eng::Transform* pivot = target.get();
  if (!pivot) return;
  const eng::Input& input = world().input();
  const float dt = world().time().deltaTime;
  if (input.GetMouseButton(kRightButton))
    DragZoom(dt);
  else if (input.GetMouseButton(kLeftButton))
    Orbit(dt);
  else if (input.GetMouseButton(kMiddleButton))
    Pan(*pivot);

  const float zoom = static_cast<float>(zoomRate);
  // With dt 0.02, zoomRate 40 and a desired distance of 10, a scroll of 0.1 takes off 0.8, giving
  // 9.2.
  desiredDistance -= input.GetAxis("Mouse ScrollWheel") * dt * zoom * std::fabs(desiredDistance);
  // Clamped after the drag and the wheel have both had their say, so one clamp bounds either kind
  // of zoom.
  desiredDistance = eng::Clamp(desiredDistance, minDistance, maxDistance);
  // At dt 0.02 and zoomDampening 5 the camera covers a tenth of the remaining way in this frame.
  currentDistance = eng::Lerp(currentDistance, desiredDistance, dt * zoomDampening);
  // Backs off from the pivot along the view direction, using the rotation Orbit may just have
  // changed, so turning and moving stay in step.
  position = pivot->position() - (rotation * eng::Vec3::forward() * currentDistance + targetOffset);
  transform().SetPosition(position);
}

void CameraOrbitNavigation::DragZoom(float dt) {
  // Dragging right or up moves the camera away.
  const eng::Input& input = world().input();
  const float zoom = static_cast<float>(zoomRate);
  // The factor is negative, so a positive axis value adds distance. The second line works on the
  // distance the first one left.
  desiredDistance -= std::fabs(desiredDistance) * (input.GetAxis("Mouse X") * dt * zoom * -0.125f);
  desiredDistance -= std::fabs(desiredDistance) * (input.GetAxis("Mouse Y") * dt * zoom * -0.125f);
}

void CameraOrbitNavigation::Orbit(float dt) {
  const eng::Input& input = world().input();
  xDeg += input.GetAxis("Mouse X") * xSpeed * 0.02f;
  yDeg -= input.GetAxis("Mouse Y") * ySpeed * 0.02f;
  // Yaw is left unbounded, while pitch stops at its limits so the view does not tip over the top.
  yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
  desiredRotation = eng::Quat::Euler(yDeg, xDeg, 0);
  currentRotation = transform().rotation();
  // Eases from the camera's actual rotation towards the desired one; this runs only while the
  // orbit button decides the drag.
  rotation = eng::Lerp(currentRotation, desiredRotation, dt * zoomDampening);
  transform().SetRotation(rotation);
}

void CameraOrbitNavigation::Pan(eng::Transform& pivot) {
  const eng::Input& input = world().input();
  eng::Transform& cam = transform();
  // The pivot takes the camera's rotation first, so that its own right axis is the camera's and
  // the sideways step follows the screen.
  pivot.SetRotation(cam.rotation());
  pivot.Translate(eng::Vec3::right() * (-input.GetAxis("Mouse X") * panSpeed));
  pivot.Translate(cam.up() * (-input.GetAxis("Mouse Y") * panSpeed), eng::Space::World);
}

float CameraOrbitNavigation::ClampAngle(float angle, float min, float max) {
  // Wrapping before the clamp matters: with limits -80..80, 370 becomes 10, where the clamp alone
  // would give 80.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return eng::Clamp(angle, min, max);
}

void CameraOrbitNavigation::Reflect(eng::Fields<CameraOrbitNavigation>& f) {
  f.Field("target", &CameraOrbitNavigation::target)
      .Field("targetOffset", &CameraOrbitNavigation::targetOffset)
      .Field("distance", &CameraOrbitNavigation::distance)
      .Field("maxDistance", &CameraOrbitNavigation::maxDistance)
      .Field("minDistance", &CameraOrbitNavigation::minDistance)
      .Field("xSpeed", &CameraOrbitNavigation::xSpeed)
      .Field("ySpeed", &CameraOrbitNavigation::ySpeed)
      .Field("yMinLimit", &CameraOrbitNavigation::yMinLimit)
      .Field("yMaxLimit", &CameraOrbitNavigation::yMaxLimit)
      .Field("zoomRate", &CameraOrbitNavigation::zoomRate)
      .Field("panSpeed", &CameraOrbitNavigation::panSpeed)
      .Field("zoomDampening", &CameraOrbitNavigation::zoomDampening)
      .Field("xDeg", &CameraOrbitNavigation::xDeg)
      .Field("yDeg", &CameraOrbitNavigation::yDeg)
      .Field("currentDistance", &CameraOrbitNavigation::currentDistance)
      .Field("desiredDistance", &CameraOrbitNavigation::desiredDistance)
      .Field("currentRotation", &CameraOrbitNavigation::currentRotation)
      .Field("desiredRotation", &CameraOrbitNavigation::desiredRotation)
      .Field("rotation", &CameraOrbitNavigation::rotation)
      .Field("position", &CameraOrbitNavigation::position);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::CameraOrbitNavigation)
