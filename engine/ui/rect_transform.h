#pragma once
// RectTransform: where a widget sits, as a rectangle relative to its parent's
// rectangle. It lives next to the entity's Transform: the Transform gives the
// hierarchy and the scale (scale tweens work through it), the RectTransform
// gives anchors, pivot, position and size. Nothing is cached, so a change to
// any field or any parent shows in the next query.
//
// Units: canvas units (see Canvas) everywhere except the Screen* helpers,
// which use window pixels with the origin at the bottom left. Overlay canvases
// have no separate world space: "world" positions are window pixels.
#include <array>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_frame.h"

namespace eng {

class Canvas;
template <class T>
class Fields;


class RectTransform final : public Component {
  ENG_COMPONENT(RectTransform)

 public:
  static void Reflect(Fields<RectTransform>& f);

  // Fractions of the parent rectangle: where this rectangle's corners are
  // pinned. Equal anchors pin a point; apart, the widget stretches with its parent.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  // 0..1 inside this rectangle: the point that anchoredPosition places and
  // that scaling keeps still.
  Vec2 pivot{0.5f, 0.5f};
  // Pivot offset from the anchor reference point, canvas units.
  Vec2 anchoredPosition;
  // Size beyond the anchors' span, canvas units (the size itself when the
  // anchors meet).
  Vec2 sizeDelta{100, 100};

  // This rectangle in its local space: origin at the pivot, canvas units.
  Rect rect() const;
  // Local space to window pixels, scales of this entity and its parents included.
  RectFrame frame() const;
  // This rectangle in window pixels.
  Rect GetScreenRect() const;
  // This rectangle in canvas units, origin at the canvas's bottom-left corner.
  Rect GetCanvasRect() const;
  // Corners in window pixels: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(std::array<Vec3, 4>& corners) const;

  // A local point to window pixels (a "world" position of an overlay canvas).
  Vec2 TransformPoint(Vec2 localPoint) const { return frame().ToScreen(localPoint); }
  // Window pixels of the pivot.
  Vec2 screenPosition() const { return frame().origin; }
  // Moves the widget so that its pivot lands on a window pixel position.
  void SetScreenPosition(Vec2 screenPoint);
  // The pivot's offset from the parent's pivot, in the parent's local units.
  Vec2 localPosition() const;
  void SetLocalPosition(Vec2 position);

  // The canvas this widget belongs to (its own or the nearest above); null
  // for a widget outside every canvas, which is then laid out on the bare window.
  Canvas* canvas() const;

 private:
  // Frame and local rectangle of the space this widget is laid out in.
  void ParentSpace(RectFrame& frame, Rect& rect) const;
  void Resolve(RectFrame& frame, Rect& rect) const;
  Vec2 AnchorReference(const Rect& parentRect) const;
};

// Converts a window point to a local point of `rect` (origin at its pivot).
// False when the widget is scaled flat, and then localPoint is zero.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                        Vec2& localPoint);
// True when the window point lies inside the widget's rectangle.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);

}  // namespace eng
