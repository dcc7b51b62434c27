#pragma once
// localizeTextMesh: puts the label on its entity into the language in use,
// once, when the entity is enabled and a translation is available. A label
// enabled before the table has loaded keeps its source wording until it is
// enabled again; labels shown from the first frame want localizeRichText.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"

namespace game {

class localizeTextMesh : public eng::Component {
  ENG_COMPONENT(localizeTextMesh)

 public:
  bool isLocalized = false;  // the label has been replaced

  void OnEnable() override;
};

}  // namespace game
