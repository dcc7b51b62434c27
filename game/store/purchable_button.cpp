/*
 * Maps an item's kind to its fields in the progress record and mirrors that record in the item's
 * entities and toggle. OnEnable reads ownership and choice afresh; after that `purchased` and
 * `chosen_` are copies, so code that changes the record must call CheckPurchased or SetSelected
 * for the item to follow. A tap runs from Selected to Store::SelectedItem, which goes by the
 * `purchased` copy and calls back SetSelected and SetOffered.
 */
#include "game/store/purchable_button.h"

#include <string>

#include "engine/assets/parse_context.h"
#include "engine/core/entity.h"
#include "engine/ui/toggle.h"
#include "game/core/game_global.h"
#include "game/core/global_constants.h"
#include "game/progress/game_progress.h"
#include "game/store/store.h"

namespace game {

const char* KindName(kind k) {
  switch (k) {
    case kind::hability: return "hability";
    case kind::pet: return "pet";
    case kind::skin: return "skin";
  }
  return nullptr;
}

int OwnershipSize(kind k) {
  switch (k) {
    case kind::hability: return habilitesNum;
    case kind::pet: return petsNum;
    case kind::skin: return skinsNum;
  }
  return 0;
}

// The pointer leads into the record itself: Store writes the new choice through it, so it must not
// be kept beyond the record's life.
int32_t* PurchableButton::CurrentChoice(DTOGameProgress& record, kind k) {
  switch (k) {
    case kind::hability: return &record.currentHability;
    case kind::pet: return &record.currentPet;
    case kind::skin: return &record.currentSkin;
  }
  return nullptr;
}

std::vector<int32_t>* PurchableButton::Ownership(DTOGameProgress& record, kind k) {
  switch (k) {
    case kind::hability: return &record.habilities;
    case kind::pet: return &record.pets;
    case kind::skin: return &record.skins;
  }
  return nullptr;
}

namespace {

DTOGameProgress& Record() { return GameGlobal::Instance().gameProgress->myProgress; }

// With 4 entries, ids 0 to 3 pass and 4 is refused. A value that is no kind has 0 entries, so no
// id passes and the message falls back to "item".
bool CheckItem(const PurchableButton& item, eng::ParseContext& ctx) {
  const int entries = OwnershipSize(item.tipo);
  if (item.id < 0 || item.id >= entries) {
    eng::FieldScope scope(ctx, ".id");
    return ctx.Fail(std::string("item ") + std::to_string(item.id) + " is no " +
                    (KindName(item.tipo) ? KindName(item.tipo) : "item") + ": the ownership array has entries 0.." +
                    std::to_string(entries - 1));
  }
  if (item.price < 0) {
    eng::FieldScope scope(ctx, ".price");
    return ctx.Fail("may not be negative, got " + std::to_string(item.price));
  }
  return true;
}

}  // namespace

// Only an entry of exactly 1 means owned. The bounds come from the record's own array, not from
// OwnershipSize, so an id beyond a shorter array reads as not owned instead of reading past its
// end.
bool PurchableButton::IsPurchased() const {
  const std::vector<int32_t>* owned = Ownership(Record(), tipo);
  return owned && id >= 0 && static_cast<size_t>(id) < owned->size() && (*owned)[static_cast<size_t>(id)] == 1;
}

void PurchableButton::CheckPurchased() {
  purchased = IsPurchased();
  for (const eng::Ref<eng::Entity>& ref : noPurchased)
    if (eng::Entity* e = ref.get()) e->SetActive(!purchased);
}

void PurchableButton::SetSelected(bool v) {
  // Kept even when `selected` is empty, since OnDisable decides by it.
  chosen_ = v;
  for (const eng::Ref<eng::Entity>& ref : selected)
    if (eng::Entity* e = ref.get()) e->SetActive(v);
}

void PurchableButton::SetOffered(bool v) {
  for (const eng::Ref<eng::Entity>& ref : offered)
    if (eng::Entity* e = ref.get()) e->SetActive(v);
}

void PurchableButton::Notify() {
  // Shown, not echoed: the toggle reflects the choice already made, and
  // echoing it would choose the item again (and rebuild the character) each
  // time the store opens.
  if (eng::Toggle* toggle = entity().GetComponent<eng::Toggle>()) toggle->SetIsOnWithoutNotify(true);
}

void PurchableButton::Selected(bool v) {
  if (!v) {
    // A tap on the item whose toggle is on: the group keeps one item on, and
    // the tap still means this item.
    if (eng::Toggle* toggle = entity().GetComponent<eng::Toggle>()) toggle->SetIsOnWithoutNotify(true);
  }
  // Reached for both values of `v`. Store sets toggles without notifying, so its changes do not
  // come back here as new taps.
  if (Store* store = entity().GetComponentInParent<Store>()) store->SelectedItem(this);
}

// The wait of one frame puts the toggle change after the rest of the work done in the frame that
// enabled the item.
eng::Sequence PurchableButton::NotifyNextFrame() {
  co_await eng::NextFrame();
  Notify();
}

void PurchableButton::OnEnable() {
  CheckPurchased();
  SetOffered(false);
  const int32_t* current = CurrentChoice(Record(), tipo);
  if (!current) {
    // This also clears `chosen_`, so OnDisable leaves the toggle alone.
    SetSelected(false);
    return;
  }
  const bool chosen = *current == id;
  SetSelected(chosen);
  if (chosen) StartSequence(NotifyNextFrame());
}

void PurchableButton::OnDisable() {
  if (chosen_) Notify();
}

void PurchableButton::Reflect(eng::Fields<PurchableButton>& f) {
  f.Enum("tipo", &PurchableButton::tipo,
         {{"hability", kind::hability}, {"pet", kind::pet}, {"skin", kind::skin}})
      .Field("price", &PurchableButton::price)
      .Field("id", &PurchableButton::id)
      .Field("noPurchased", &PurchableButton::noPurchased)
      .Field("selected", &PurchableButton::selected)
      .Field("offered", &PurchableButton::offered)
      .Rule(CheckItem);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::PurchableButton)
ENG_REGISTER_METHOD(game::PurchableButton, Selected)
ENG_REGISTER_METHOD(game::PurchableButton, Notify)
ENG_REGISTER_METHOD(game::PurchableButton, CheckPurchased)
