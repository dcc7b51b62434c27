/*
 * Turns mouse input into movement of the target rig. Update pans first during a middle-button
 * drag, then applies the wheel to distance and writes that as the rig's height, so the height has
 * the last word over y. The pan scale is derived from the height afterwards, so a drag uses the
 * scale left by the frame before.
 */
#include "game/camera/camera_navigation.h"

#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/math/mathf.h"
#include "engine/platform/input.h"

namespace game {

namespace {
constexpr int kMiddleButton = 2;
}  // namespace

void CameraNavigation::Start() {
  // An unset distance of 0 starts at 20 with the default limits; the wheel can later go down to
  // minScroll.
  distance = eng::Clamp(distance, static_cast<float>(defaultScroll), static_cast<float>(maxScroll));
}

void CameraNavigation::Update() {
  eng::Entity* rig = target.get();
  if (!rig) return;
  const eng::Input& input = world().input();
  if (input.GetMouseButtonDown(kMiddleButton)) {
    screenPanning = true;
    const eng::Vec2 mouse = input.mousePosition();
    // Seeding the position here makes the first pan step zero; otherwise the rig would jump by the
    // way from the last drag's end.
    lastPosition = {mouse.x, mouse.y, 0};
  }
  if (screenPanning) {
    // The release frame still pans, so the last bit of the drag is not lost.
    if (input.GetMouseButtonUp(kMiddleButton)) screenPanning = false;
    Pan(rig->transform());
  }

  distance -= input.GetAxis("Mouse ScrollWheel") * scrollSpeed;
  distance = eng::Clamp(distance, static_cast<float>(minScroll), static_cast<float>(maxScroll));
  eng::Transform& rigTransform = rig->transform();
  eng::Vec3 p = rigTransform.position();
  p.y = distance;
  rigTransform.SetPosition(p);
  // Higher up, a pixel covers more ground.
  mouseSensitivity = distance * 0.01f;
}

void CameraNavigation::Pan(eng::Transform& rig) {
  const eng::Vec2 mouse = world().input().mousePosition();
  const eng::Vec3 now{mouse.x, mouse.y, 0};
  const eng::Vec3 delta = now - lastPosition;
  // The rig moves against the drag: at height 20 the scale is 0.2, so 10 pixels to the right shift
  // it by -1 in x.
  rig.Translate({-delta.x * mouseSensitivity * 0.5f, 0, -delta.y * mouseSensitivity * 0.5f});
  eng::Vec3 local = rig.localPosition();
  local.x = eng::Clamp(local.x, -maxDistance, maxDistance);
  local.y = eng::Clamp(local.y, -maxDistance, maxDistance + 5);
  local.z = eng::Clamp(local.z, -maxDistance, maxDistance);
  rig.SetLocalPosition(local);
  // Stored even when the clamp stopped the rig, so dragging back from the edge moves it at once.
  lastPosition = now;
}

void CameraNavigation::Reflect(eng::Fields<CameraNavigation>& f) {
  f.Field("screenPanning", &CameraNavigation::screenPanning)
      .Field("target", &CameraNavigation::target)
      .Field("mouseSensitivity", &CameraNavigation::mouseSensitivity)
      .Field("lastPosition", &CameraNavigation::lastPosition)
      .Field("maxDistance", &CameraNavigation::maxDistance)
      .Field("scrollSpeed", &CameraNavigation::scrollSpeed)
      .Field("defaultScroll", &CameraNavigation::defaultScroll)
      .Field("minScroll", &CameraNavigation::minScroll)
      .Field("maxScroll", &CameraNavigation::maxScroll)
      .Field("distance", &CameraNavigation::distance);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::CameraNavigation)
