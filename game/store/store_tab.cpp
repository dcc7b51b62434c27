/*
 * Turns one press into two independent calls up the hierarchy, either of which is skipped if its
 * component is not found.
 */
#include "game/store/store_tab.h"

#include "engine/core/entity.h"
#include "engine/ui/scale_tween.h"
#include "game/store/store.h"
#include "game/store/store_buttons.h"

namespace game {
namespace {

// A negative panel would mean "the panel last shown" to ShowStore, so a tab may not hold one.
bool NonNegative(int32_t v) { return v >= 0; }

}  // namespace

void StoreTab::Press() {
  if (Store* store = entity().GetComponentInParent<Store>()) store->ShowStore(panel);
  if (StoreButtons* tabs = entity().GetComponentInParent<StoreButtons>())
    tabs->Highlight(entity().GetComponent<eng::ScaleTween>());
}

void StoreTab::Reflect(eng::Fields<StoreTab>& f) {
  f.Field("panel", &StoreTab::panel).Check(NonNegative, "must be 0 or more");
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::StoreTab)
ENG_REGISTER_METHOD(game::StoreTab, Press)
