/*
 * Translates the entity's label through Translate, asking again each frame while Localize returns
 * nothing.
 */
#include "game/localisation/localize_rich_text.h"

#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "game/localisation/translate.h"

namespace game {

void localizeRichText::Update() {
  if (isLocalized || !Translate::instance) return;
  eng::Label* label = GetComponent<eng::Label>();
  if (!label) return;
  if (auto text = Translate::instance->Localize(label->text)) {
    eng::Log::Error(*text);
    label->text = std::move(*text);
    // Also set when the table lacks the text, since Localize then returns it unchanged.
    isLocalized = true;
  }
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::localizeRichText)
