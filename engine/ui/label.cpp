/*
 * Turns a label's fields into one CanvasText, with its rectangle and letter size both in window
 * pixels. A label without text, opacity or a RectTransform adds nothing to the list.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/core/entity.h"
#include "engine/render/canvas_draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_fields.h"
#include "engine/ui/rect_transform.h"

namespace eng {

void Label::Reflect(Fields<Label>& f) {
  ReflectGraphic(f);
  f.Field("text", &Label::text)
      .Field("fontSize", &Label::fontSize)
      .Enum("alignment", &Label::alignment, kTextAnchorNames)
      .Field("bold", &Label::bold)
      .Field("wrap", &Label::wrap);
}

// A fontSize of 40 under a vertical scale of 0.5 gives 20 pixels; the absolute value keeps the
// size positive when the scale is negative.
float Label::pixelSize() const {
  const RectTransform* rt = rectTransform();
  // The vertical scale of the frame carries the canvas scale and any tween.
  return rt ? fontSize * std::fabs(rt->frame().scale.y) : fontSize;
}

void Label::AppendTo(CanvasDrawList& list) const {
  if (text.empty() || color.a <= 0 || !rectTransform()) return;
  const Rect r = screenRect();
  CanvasText t;
  t.text = text;
  t.pixelSize = pixelSize();
  t.color = color;
  t.rect = {r.x, r.y, r.width, r.height};
  static constexpr TextAlignH kH[] = {TextAlignH::Left, TextAlignH::Center, TextAlignH::Right};
  static constexpr TextAlignV kV[] = {TextAlignV::Top, TextAlignV::Middle, TextAlignV::Bottom};
  // The anchor is read as a cell of a 3x3 grid, counted row by row from the top left: 5 gives
  // column 2, right, and row 1, middle.
  const int a = std::clamp(static_cast<int>(alignment), 0, 8);
  t.alignH = kH[a % 3];
  t.alignV = kV[a / 3];
  t.wrap = wrap;
  list.Add(t);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Label)
