#pragma once
// GoalPointer: while a stage runs and the goal is off screen, an arrow near
// the screen's edge, on the line from the centre towards the goal, turned to
// point at it. On a boss map the goal stays shut while a zombie lives; the
// arrow then takes its locked colour and shows the lock icon. The goal's
// place comes from "RelocateGoal", so the arrow needs no reference to it.
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

namespace game {

class GoalPointer : public eng::Component {
  ENG_COMPONENT(GoalPointer)

 public:
  eng::Ref<eng::RectTransform> arrow;  // anchored at the screen's centre; its sprite points up
  eng::Ref<eng::Image> arrowImage;     // tinted open or locked
  eng::Ref<eng::Entity> lockIcon;      // shown while the goal is locked
  eng::Color openColor{1.0f, 0.85f, 0.2f, 1};
  eng::Color lockedColor{0.9f, 0.25f, 0.2f, 1};
  float margin = 120;                  // canvas units from the arrow's centre to the screen's edge
  float marginTop = 330;               // the same at the top, clear of the pause button and the bar
  float onScreenInset = 0.04f;         // viewport share at the edges where the goal counts as off screen
  eng::Vec3 goalOffset{0, 1, 0};       // the point pointed at, above the goal's marker

  void InitStage();
  void StageStop();
  void RelocateGoal(const std::string& v);

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

  // Where the arrow stands, as an offset from the screen's centre in pixels,
  // and its turn in degrees (counter-clockwise from up), for a goal seen at
  // `viewport` (x, y 0..1, z the depth) on a screen of `size` pixels with the
  // arrow `inset` pixels in from the sides and the bottom and `insetTop` from
  // the top. False when the goal is on screen.
  static bool Place(eng::Vec3 viewport, eng::Vec2 size, float inset, float insetTop, float onScreenInset,
                    eng::Vec2& offset, float& degrees);

  static void Reflect(eng::Fields<GoalPointer>& f);

 private:
  void Show(bool on);

  bool running_ = false;
  bool placed_ = false;
  eng::Vec3 goal_;
};

}  // namespace game
