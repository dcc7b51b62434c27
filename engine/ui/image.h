#pragma once
// Image: a tinted rectangle, optionally textured with a sprite, optionally
// only partly filled (bars, radial timers).
#include <memory>

#include "engine/ui/graphic.h"

namespace eng {

class Texture;
template <class T>
class Fields;


enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
  ENG_COMPONENT(Image)

 public:
  static void Reflect(Fields<Image>& f);

  std::shared_ptr<Texture> sprite;  // null: plain colour
  // Read from data as "imageType": "type" names the component there.
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom,
  // 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;  // Radial360 only
  // Degrees, counter-clockwise about the rectangle's centre. Only the drawing
  // turns: pointer hits still test the upright rectangle.
  float rotation = 0;

  // Share of the image shown when Filled, 0..1.
  float fillAmount() const;
  void SetFillAmount(float amount);

  void AppendTo(CanvasDrawList& list) const override;

 private:
  // Stored as given (a template may hold anything); read through fillAmount().
  float fillAmount_ = 1;
};

}  // namespace eng
