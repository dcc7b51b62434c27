#pragma once
// localizeRichText: puts the label on its entity into the language in use,
// trying every frame (while the entity is active) until a translation is
// available, then once and for all.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"

namespace game {

class localizeRichText : public eng::Component {
  ENG_COMPONENT(localizeRichText)

 public:
  bool isLocalized = false;  // the label has been replaced

  void Update() override;
};

}  // namespace game
