#pragma once
// Graphic: the base of every widget that paints something and can be hit by
// a finger. A graphic needs a RectTransform on its entity; without one it is
// neither drawn nor hit.
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/ui/rect.h"

namespace eng {

struct CanvasDrawList;
class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::white();
  // Takes part in pointer hit tests.
  bool raycastTarget = true;
  // A finger that lands here is kept from the game's touch list. A full-screen
  // control that only wants to hear about the finger sets this false, so the
  // game still steers with it.
  bool blocksPointer = true;

  RectTransform* rectTransform() const;
  // Window pixels of this graphic; empty when it has no RectTransform.
  Rect screenRect() const;

  // Whether a window point hits this graphic (inside its rectangle).
  virtual bool Raycast(Vec2 screenPoint) const;
  // Appends what this graphic paints, in window pixels.
  virtual void AppendTo(CanvasDrawList& list) const = 0;
};

}  // namespace eng
