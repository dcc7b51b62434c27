#pragma once
// Label: a line or block of text inside its rectangle.
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

namespace eng {

template <class T>
class Fields;


class Label final : public Graphic {
  ENG_COMPONENT(Label)

 public:
  static void Reflect(Fields<Label>& f);

  Label() {
    // Text over a control would otherwise swallow the control's touches.
    raycastTarget = false;
  }

  std::string text;  // UTF-8; '\n' breaks lines
  float fontSize = 36;  // canvas units (scaled with the canvas)
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;  // painters without a bold face draw it regular
  bool wrap = true;   // break lines between words to fit the width

  // Pixel size of the text in the window right now.
  float pixelSize() const;
  void AppendTo(CanvasDrawList& list) const override;
};

}  // namespace eng
