/*
 * Keeps an arrow at the edge of the screen that points to the goal while the goal is out of view.
 * Bus events supply the state, `running_` for the stage and `placed_` with `goal_` for the
 * position, and LateUpdate shows the arrow only when both hold. Place does the geometry in pixels
 * from plain values, and LateUpdate converts to and from canvas units around it.
 */
#include "game/ui/goal_pointer.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/math/trig.h"
#include "engine/platform/json_record.h"
#include "engine/render/components/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_manager.h"

namespace game {

void GoalPointer::Awake() {
  EventManager& bus = EventManager::instance();
  bus.Register<&GoalPointer::InitStage>(ev::kInitStage, this);
  bus.Register<&GoalPointer::StageStop>(ev::kPlayerDead, this);
  bus.Register<&GoalPointer::StageStop>(ev::kPlayerOnGoal, this);
  bus.Register<&GoalPointer::StageStop>(ev::kEndStage, this);
  bus.Register<&GoalPointer::RelocateGoal>(ev::kRelocateGoal, this);
  Show(false);
}

void GoalPointer::OnDestroy() {
  EventManager& bus = EventManager::instance();
  bus.Remove<&GoalPointer::InitStage>(ev::kInitStage, this);
  bus.Remove<&GoalPointer::StageStop>(ev::kPlayerDead, this);
  bus.Remove<&GoalPointer::StageStop>(ev::kPlayerOnGoal, this);
  bus.Remove<&GoalPointer::StageStop>(ev::kEndStage, this);
  bus.Remove<&GoalPointer::RelocateGoal>(ev::kRelocateGoal, this);
}

void GoalPointer::InitStage() { running_ = true; }

void GoalPointer::StageStop() {
  running_ = false;
  Show(false);
}

// Does not look at `running_`, so a goal placed before the stage starts is kept and used once it
// runs.
void GoalPointer::RelocateGoal(const std::string& v) {
  // The Goal itself says what is wrong with a bad payload; here it only
  // means there is nothing to point at.
  if (auto p = eng::Vec3FromJson(v)) {
    goal_ = *p;
    placed_ = true;
  } else {
    placed_ = false;
  }
}

// Returns false, with the outputs untouched, when the goal is well inside the view. Otherwise
// `offset` is the arrow's place in pixels from the centre and `degrees` its turn.
bool GoalPointer::Place(eng::Vec3 viewport, eng::Vec2 size, float inset, float insetTop, float onScreenInset,
                        eng::Vec2& offset, float& degrees) {
  const bool ahead = viewport.z > 0;
  // With an inset of 0.1 the goal counts as seen from 0.1 to 0.9 on both axes. A goal nearer the
  // border than that still gets an arrow.
  if (ahead && viewport.x >= onScreenInset && viewport.x <= 1 - onScreenInset &&
      viewport.y >= onScreenInset && viewport.y <= 1 - onScreenInset)
    return false;
  eng::Vec2 d{(viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y};
  // Behind the camera the projection mirrors through the centre.
  if (!ahead) d = eng::Vec2{-d.x, -d.y};
  // A goal on the centre line behind the camera gives no direction, so the arrow points down; this
  // also keeps one component large enough for the division below.
  if (std::fabs(d.x) < 1e-4f && std::fabs(d.y) < 1e-4f) d = eng::Vec2{0, -1};
  const float hx = std::fmax(size.x / 2 - inset, 1.0f);
  // The top has its own inset, used only when the goal lies above the centre. The floor of 1 keeps
  // the box from collapsing or turning inside out on a small screen.
  const float hy = std::fmax(size.y / 2 - (d.y > 0 ? insetTop : inset), 1.0f);
  // Scales d until it meets the nearer side of the box. On 1000 by 2000 pixels with insets of 100
  // and 300 at the top, viewport (1.5, 1.0) gives d (1000, 1000), hx 400 and hy 700; t is 0.4 and
  // the arrow sits at (400, 400).
  const float t = std::fmin(std::fabs(d.x) > 1e-6f ? hx / std::fabs(d.x) : INFINITY,
                            std::fabs(d.y) > 1e-6f ? hy / std::fabs(d.y) : INFINITY);
  offset = eng::Vec2{d.x * t, d.y * t};
  // Less 90 because a turn of 0 stands for straight up: the example above gives 45 - 90 = -45.
  degrees = eng::Atan2(d.y, d.x) * 180.0f / 3.14159265f - 90.0f;
  return true;
}

void GoalPointer::LateUpdate() {
  eng::RectTransform* rt = arrow.get();
  eng::Camera* camera = eng::Camera::main();
  if (!running_ || !placed_ || !rt || !camera) {
    Show(false);
    return;
  }
  const eng::Canvas* canvas = rt->canvas();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  const eng::Vec2 size{static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight())};
  eng::Vec2 offset;
  float degrees = 0;
  // The margins are canvas units and are scaled to pixels here; the result is divided back below.
  // At a scale of 2 a margin of 50 is 100 pixels, and an offset of 400 pixels becomes 200 units.
  if (!Place(camera->WorldToViewportPoint(goal_ + goalOffset), size, margin * scale, marginTop * scale,
             onScreenInset, offset, degrees)) {
    Show(false);
    return;
  }
  Show(true);
  rt->anchoredPosition = eng::Vec2{offset.x / scale, offset.y / scale};
  // Locked while a boss stage still has a living enemy; if either manager is absent the goal is
  // shown as open.
  const bool locked = GameManager::instance && GameManager::instance->IsBossStage() && EnemyManager::instance &&
                      EnemyManager::instance->AnyAlive();
  if (eng::Image* image = arrowImage.get()) {
    image->rotation = degrees;
    image->color = locked ? lockedColor : openColor;
  }
  if (eng::Entity* lock = lockIcon.get(); lock && lock->activeSelf() != locked) lock->SetActive(locked);
}

void GoalPointer::Show(bool on) {
  eng::RectTransform* rt = arrow.get();
  if (!rt) return;
  eng::Entity& e = rt->entity();
  if (e.activeSelf() != on) e.SetActive(on);
}

// The margins are canvas units but `onScreenInset` is a share of the viewport; above 0.5 no point
// could count as on screen and the arrow would never hide for a visible goal.
void GoalPointer::Reflect(eng::Fields<GoalPointer>& f) {
  f.Field("arrow", &GoalPointer::arrow)
      .Field("arrowImage", &GoalPointer::arrowImage)
      .Field("lockIcon", &GoalPointer::lockIcon)
      .Field("openColor", &GoalPointer::openColor)
      .Field("lockedColor", &GoalPointer::lockedColor)
      .Field("margin", &GoalPointer::margin)
      .Check(eng::NonNegative, "must be 0 or above")
      .Field("marginTop", &GoalPointer::marginTop)
      .Check(eng::NonNegative, "must be 0 or above")
      .Field("onScreenInset", &GoalPointer::onScreenInset)
      .Check(eng::NonNegative, "must be 0 or above")
      .Field("goalOffset", &GoalPointer::goalOffset);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::GoalPointer)
