#pragma once
// CustomJoystic: the on-screen joystick drawn under the finger while it
// steers: a ring placed where the drag began and a knob that follows the pan
// offset, out to the ring's rim at 100 pixels of drag. Hidden at start and
// whenever the drag ends; never shown while the player has switched the
// joystick off (progress `useControll` other than 1). Whenever its entity is
// shown the ring stays hidden until a drag places it, with the knob in the
// centre. It only draws: the steering itself comes from the same pan events.
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace eng {
class Camera;
class Canvas;
class RectTransform;
}

namespace game {

class CustomJoystic : public eng::Component {
  ENG_COMPONENT(CustomJoystic)

 public:
  static constexpr float kRimPixels = 100;  // drag that puts the knob on the rim

  eng::Ref<eng::RectTransform> background;  // the ring
  eng::Ref<eng::RectTransform> handle;      // the knob, a child of the ring
  eng::Ref<eng::Camera> cam;                // set at start for a canvas drawn through a camera
  eng::Ref<eng::Canvas> canvas;             // the nearest canvas above, found at start
  eng::Ref<eng::RectTransform> baseRect;    // its own rectangle, found at start
  eng::Vec2 input;

  void Go(const std::string& v);
  void Panning(const std::string& v);
  void Stop(const std::string& v);

  void Start() override;
  void OnEnable() override;

  static void Reflect(eng::Fields<CustomJoystic>& f);
};

}  // namespace game
