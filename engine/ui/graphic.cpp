/*
 * The rectangle and the hit test both look up the entity's RectTransform on each call; without one
 * they give an empty rectangle and a miss.
 */
#include "engine/ui/graphic.h"

#include "engine/core/entity.h"
#include "engine/ui/rect_transform.h"

namespace eng {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Rect Graphic::screenRect() const {
  const RectTransform* rt = rectTransform();
  return rt ? rt->GetScreenRect() : Rect{};
}

bool Graphic::Raycast(Vec2 screenPoint) const {
  const RectTransform* rt = rectTransform();
  return rt && rt->GetScreenRect().Contains(screenPoint);
}

}  // namespace eng
