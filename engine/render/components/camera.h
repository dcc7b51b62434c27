#pragma once
// Camera: the point of view the frame is drawn from — its entity's world
// position and rotation (looking along +z), a vertical field of view and clip
// planes. The screen helpers use the window size of the World's Screen
// service, so they agree with what the player sees and with the canvas.
//
// Screen points are pixels with the origin at the bottom left; viewport points
// run 0..1 across the screen. In both, z is the distance in front of the
// camera along its forward axis, in world units.
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/vector.h"

namespace eng {

template <class T>
class Fields;
class World;

class Camera final : public Component {
  ENG_COMPONENT(Camera)

 public:
  static void Reflect(Fields<Camera>& f);

  float fieldOfView = 60;     // vertical, degrees
  float nearClipPlane = 0.3f; // units
  float farClipPlane = 1000;  // units
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  // The first enabled camera tagged "MainCamera", else the first enabled
  // camera; null when the current World has none.
  static Camera* main();
  static Camera* MainOf(const World& world);

  // Window size in pixels as the Screen service has it (at least 1x1).
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;

  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;

  void OnEnable() override;
  void OnDisable() override;

};

}  // namespace eng
