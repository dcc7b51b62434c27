/*
 * Keeps the three tab tweens and their buttons in step, so that the active tab is the one that
 * cannot be pressed. OnEnable sets the starting state, and Highlight moves it when a StoreTab is
 * pressed.
 */
#include "game/store/store_buttons.h"

#include "engine/core/entity.h"
#include "engine/ui/button.h"
#include "engine/ui/scale_tween.h"

namespace game {
namespace {

// A tween without a Button on its entity still scales; only the press lock is skipped.
void SetPressable(eng::ScaleTween& tween, bool v) {
  if (eng::Button* button = tween.entity().GetComponent<eng::Button>()) button->interactable = v;
}

}  // namespace

void StoreButtons::OnEnable() {
  if (eng::ScaleTween* s = skins.get()) {
    s->PlayForward();
    SetPressable(*s, false);
  }
  for (const eng::Ref<eng::ScaleTween>& ref : {habilities, pets}) {
    eng::ScaleTween* t = ref.get();
    if (!t) continue;
    t->PlayReverse();
    t->ResetToBeginning();
    t->SetEnabled(false);
    t->SetEnabled(true);
    SetPressable(*t, true);
  }
}

void StoreButtons::Highlight(eng::ScaleTween* tab) {
  for (const eng::Ref<eng::ScaleTween>& ref : {skins, habilities, pets}) {
    eng::ScaleTween* t = ref.get();
    if (!t) continue;
    // Empty references were skipped above, so a null `tab` matches none of them: all tabs shrink
    // and can be pressed.
    const bool active = t == tab;
    if (active)
      t->PlayForward();
    else
      t->PlayReverse();
    SetPressable(*t, !active);
  }
}

void StoreButtons::Reflect(eng::Fields<StoreButtons>& f) {
  f.Field("skins", &StoreButtons::skins)
      .Field("habilities", &StoreButtons::habilities)
      .Field("pets", &StoreButtons::pets);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::StoreButtons)
