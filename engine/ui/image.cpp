/*
 * Turns an image's settings into a single quad for the canvas draw list. Loaded data may hold odd
 * values, so the drawing path checks rotation, fill amount, method and origin as it reads them
 * instead of trusting the fields.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/render/canvas_draw_list.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic_fields.h"
#include "engine/ui/rect_transform.h"

namespace eng {

void Image::Reflect(Fields<Image>& f) {
  ReflectGraphic(f);
  f.Field("sprite", &Image::sprite)
      .Enum("imageType", &Image::type,
            {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}})
      .Enum("fillMethod", &Image::fillMethod,
            {{"Horizontal", FillMethod::Horizontal},
             {"Vertical", FillMethod::Vertical},
             {"Radial360", FillMethod::Radial360}})
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount_)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("rotation", &Image::rotation);
}

float Image::fillAmount() const {
  // NaN from bad data reads as empty rather than poisoning the painter.
  if (!(fillAmount_ >= 0)) return 0;
  return std::min(fillAmount_, 1.0f);
}

// Stores the amount, then reads it back through the clamping getter, so 1.4 is kept as 1 and NaN
// as 0. Reflect binds the field directly and bypasses this, so readers still go through
// fillAmount().
void Image::SetFillAmount(float amount) {
  fillAmount_ = amount;
  fillAmount_ = fillAmount();
}

void Image::AppendTo(CanvasDrawList& list) const {
  if (!rectTransform()) return;
  const Rect r = screenRect();
  CanvasQuad q;
  q.rect = {r.x, r.y, r.width, r.height};
  q.color = color;
  q.texture = sprite.get();
  // A turn that is not a number draws upright rather than nowhere.
  q.rotation = std::isfinite(rotation) ? rotation : 0;
  if (type == ImageType::Filled) {
    q.fillAmount = fillAmount();
    if (q.fillAmount <= 0) return;  // nothing to paint
    // Indexed by FillMethod, so the entries must stay in that enum's order; the clamp below keeps
    // a stray value inside the table.
    static constexpr FillMode kModes[] = {FillMode::Horizontal, FillMode::Vertical,
                                          FillMode::Radial360};
    q.fill = kModes[std::clamp(static_cast<int>(fillMethod), 0, 2)];
    // Radial fills have four starting sides, straight ones two: an origin of 3 on a Horizontal
    // fill becomes 1, the right edge.
    q.fillOrigin = std::clamp(fillOrigin, 0, fillMethod == FillMethod::Radial360 ? 3 : 1);
    q.fillClockwise = fillClockwise;
  }
  list.Add(q);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Image)
