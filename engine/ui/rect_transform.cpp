/*
 * Turns a widget's anchors, pivot and size into a frame and a rectangle, worked out afresh for
 * each query. Resolve asks ParentSpace for the space above, and ParentSpace calls Resolve on the
 * nearest ancestor with a RectTransform, so the recursion climbs until it meets a canvas or runs
 * out of parents. A query therefore costs more the deeper the widget is nested. The position
 * setters run the same sums backwards and write only anchoredPosition.
 */
#include "engine/ui/rect_transform.h"

#include "engine/assets/component_registry.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"

namespace eng {
namespace {

constexpr Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

Vec2 ScaleXY(const Transform& t) {
  const Vec3 s = t.localScale();
  return {s.x, s.y};
}

}  // namespace

void RectTransform::Reflect(Fields<RectTransform>& f) {
  f.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

// Ancestors with neither component are passed over, and their scale does not enter the frame. An
// entity with both gives the same answer by either branch, because Resolve looks for the canvas
// first.
void RectTransform::ParentSpace(RectFrame& frame, Rect& rect) const {
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    Entity& e = t->entity();
    if (auto* rt = e.GetComponent<RectTransform>()) {
      rt->Resolve(frame, rect);
      return;
    }
    if (auto* c = e.GetComponent<Canvas>()) {
      frame = c->frame();
      rect = c->rect();
      return;
    }
  }
  // Outside every canvas: the bare window, one unit per pixel.
  const Screen& screen = world().Service<Screen>();
  frame = {};
  rect = {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

// The pivot picks the point between the anchors: with anchors at 0.25 and 0.75 and pivot 1 the
// fraction is 0.75, which in a parent running from -100 to 100 is 50.
Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
  const Vec2 anchor = anchorMin + Mul(anchorMax - anchorMin, pivot);
  return parentRect.min() + Mul(parentRect.size(), anchor);
}

void RectTransform::Resolve(RectFrame& frame, Rect& rect) const {
  // A canvas's own rectangle is the whole window, whatever its fields say.
  if (const Canvas* c = entity().GetComponent<Canvas>()) {
    frame = c->frame();
    rect = c->rect();
    return;
  }
  RectFrame parentFrame;
  Rect parentRect;
  ParentSpace(parentFrame, parentRect);
  // With anchors 0 and 1 and a sizeDelta of -20, a parent 200 wide gives 180, and one 10 wide
  // gives -10.
  const Vec2 size = Mul(parentRect.size(), anchorMax - anchorMin) + sizeDelta;
  const Vec2 pivotInParent = AnchorReference(parentRect) + anchoredPosition;
  // The origin goes through the parent's frame only. The widget's own scale enters just the line
  // below, which is why scaling leaves the pivot where it is.
  frame.origin = parentFrame.ToScreen(pivotInParent);
  frame.scale = Mul(parentFrame.scale, ScaleXY(transform()));
  // A width of 100 with pivot 0.25 runs from -25 to 75.
  rect = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

Rect RectTransform::rect() const {
  RectFrame f;
  Rect r;
  Resolve(f, r);
  return r;
}

RectFrame RectTransform::frame() const {
  RectFrame f;
  Rect r;
  Resolve(f, r);
  return f;
}

// A negative size or scale swaps the corners; MinMax sorts them again, so Contains can rely on a
// width and height of 0 or more.
Rect RectTransform::GetScreenRect() const {
  RectFrame f;
  Rect r;
  Resolve(f, r);
  return Rect::MinMax(f.ToScreen(r.min()), f.ToScreen(r.max()));
}

Rect RectTransform::GetCanvasRect() const {
  const Rect px = GetScreenRect();
  const Canvas* c = canvas();
  const float s = c ? c->scaleFactor() : 1.0f;
  return {px.x / s, px.y / s, px.width / s, px.height / s};
}

void RectTransform::GetWorldCorners(std::array<Vec3, 4>& corners) const {
  const Rect px = GetScreenRect();
  corners[0] = {px.x, px.y, 0};
  corners[1] = {px.x, px.y + px.height, 0};
  corners[2] = {px.x + px.width, px.y + px.height, 0};
  corners[3] = {px.x + px.width, px.y, 0};
}

// Undoes Resolve for the pivot: pixels to parent units, then minus the anchor reference. The
// widget's own scale plays no part.
void RectTransform::SetScreenPosition(Vec2 screenPoint) {
  RectFrame parentFrame;
  Rect parentRect;
  ParentSpace(parentFrame, parentRect);
  Vec2 target;
  // A parent scaled flat has no position to offer; the widget stays put.
  if (!parentFrame.ToLocal(screenPoint, target)) return;
  anchoredPosition = target - AnchorReference(parentRect);
}

Vec2 RectTransform::localPosition() const {
  RectFrame parentFrame;
  Rect parentRect;
  ParentSpace(parentFrame, parentRect);
  // The parent's local origin is its pivot, so this is the offset from it.
  return AnchorReference(parentRect) + anchoredPosition;
}

void RectTransform::SetLocalPosition(Vec2 position) {
  RectFrame parentFrame;
  Rect parentRect;
  ParentSpace(parentFrame, parentRect);
  anchoredPosition = position - AnchorReference(parentRect);
}

Canvas* RectTransform::canvas() const { return entity().GetComponentInParent<Canvas>(); }

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                        Vec2& localPoint) {
  return rect.frame().ToLocal(screenPoint, localPoint);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint) {
  return rect.GetScreenRect().Contains(screenPoint);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::RectTransform)
