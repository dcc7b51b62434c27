/*
 * Sizes a widget tree to the window: it reads the World's Screen service, derives one scale from
 * the reference resolution, and expresses the canvas both as a rectangle in its own units and as a
 * mapping to pixels. Nothing is cached, so a resize shows at the next query. Enabling and
 * disabling keep the World's CanvasRegistry current, and waking installs the pointer routing.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/core/entity.h"
#include "engine/core/world_api.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/pointer_router.h"

namespace eng {

void Canvas::Reflect(Fields<Canvas>& f) {
  f.Enum("renderMode", &Canvas::renderMode,
         {{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
          {"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera}})
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Enum("screenMatchMode", &Canvas::screenMatchMode,
            {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
             {"Shrink", ScreenMatchMode::Shrink}})
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

Vec2 Canvas::screenSize() const {
  const Screen& screen = world().Service<Screen>();
  // A window reported as 0 wide would otherwise send log2(0), minus infinity, into scaleFactor().
  return {static_cast<float>(std::max(screen.width, 1)),
          static_cast<float>(std::max(screen.height, 1))};
}

float Canvas::scaleFactor() const {
  const Vec2 screen = screenSize();
  // A reference axis of zero or less (bad data) counts as one unit, so the
  // scale stays finite.
  const float refW = referenceResolution.x > 0 ? referenceResolution.x : 1.0f;
  const float refH = referenceResolution.y > 0 ? referenceResolution.y : 1.0f;
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending in log space keeps a half-way match symmetric: a window twice as
  // wide and half as tall scales by exactly 1.
  const float logW = std::log2(screen.x / refW);
  const float logH = std::log2(screen.y / refH);
  // With a 1080x960 window and a 1080x1920 reference, logW is 0 and logH is -1. Shrink gives 0.5,
  // while a match of 0.5 gives 2^-0.5, about 0.71.
  const float scale = screenMatchMode == ScreenMatchMode::Shrink
                          ? std::exp2(std::min(logW, logH))
                          : std::exp2(logW + (logH - logW) * match);
  // A NaN match passes through std::clamp and an infinite reference gives 0; both end up as 1
  // here, which rect() needs because it divides by this value.
  return std::isfinite(scale) && scale > 0 ? scale : 1.0f;
}

Rect Canvas::rect() const {
  // A 540x960 window at scale 0.5 gives 1080x1920 units, so the rectangle starts at (-540, -960).
  const Vec2 size = screenSize() / scaleFactor();
  return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

RectFrame Canvas::frame() const {
  const float s = scaleFactor();
  return {screenSize() * 0.5f, {s, s}};
}

bool Canvas::isRootCanvas() const {
  // The walk starts at the parent, so this canvas doesn't find itself. A disabled canvas above
  // still counts, so its nested canvases don't turn into roots.
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (t->entity().GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::Awake() { InstallPointerRouting(world()); }

void Canvas::OnEnable() { world().Service<CanvasRegistry>().Add(*this); }

void Canvas::OnDisable() {
  if (auto* registry = world().FindService<CanvasRegistry>()) registry->Remove(*this);
}

void SetScreenSize(World& world, int width, int height) {
  world.Service<Screen>().SetSize(width, height);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Canvas)
