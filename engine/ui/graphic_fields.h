#pragma once
// The configured fields every Graphic shares, for the Reflect of each kind.
#include "engine/assets/fields.h"
#include "engine/ui/graphic.h"

namespace eng {

template <class T>
void ReflectGraphic(Fields<T>& f) {
  f.Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget)
      .Field("blocksPointer", &Graphic::blocksPointer);
}

}  // namespace eng
