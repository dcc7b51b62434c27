/*
 * Translates the entity's label through Translate when it is enabled.
 */
#include "game/localisation/localize_text_mesh.h"

#include "engine/ui/label.h"
#include "game/localisation/translate.h"

namespace game {

void localizeTextMesh::OnEnable() {
  if (isLocalized || !Translate::instance) return;
  eng::Label* label = GetComponent<eng::Label>();
  if (!label) return;
  if (auto text = Translate::instance->Localize(label->text)) {
    label->text = std::move(*text);
    // Stops a later enable from looking up wording that is already translated.
    isLocalized = true;
  }
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::localizeTextMesh)
