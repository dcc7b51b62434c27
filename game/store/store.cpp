/*
 * Runs the store screen as a small state machine around `selected`, the unowned item on offer. A
 * tap arrives in SelectedItem, which either offers the item or puts it in use; Purchase acts on
 * the offer, changes the record, then goes back through SelectedItem so that a bought item is put
 * in use by the same path as an owned one. Coins, ownership and choices are read from and written
 * to the progress record directly, and Purchase saves it at the end.
 */
#include "game/store/store.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/services/analytics_client.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"
#include "game/sound/sound_controller.h"
#include "game/store/purchable_button.h"

namespace game {
namespace {

DTOGameProgress& Record() { return GameGlobal::Instance().gameProgress->myProgress; }

const char* ChoiceEvent(kind k) {
  switch (k) {
    case kind::hability: return ev::kUpdateHability;
    case kind::pet: return ev::kChangePet;
    case kind::skin: return ev::kChangePlayer;
  }
  return nullptr;
}

}  // namespace

void Store::ShowPurchase(bool v) {
  if (eng::Entity* e = ButtonPurchase.get()) e->SetActive(v);
}

// The old frame is hidden before the new one is shown, so offering the same item twice leaves its
// frame on, and a null `b` simply ends the offer.
void Store::Offer(PurchableButton* b) {
  if (PurchableButton* before = selected.get()) before->SetOffered(false);
  selected = b ? eng::Ref<PurchableButton>(b) : eng::Ref<PurchableButton>{};
  if (b) b->SetOffered(true);
}

void Store::HideRefused() {
  if (eng::Entity* e = refused.get()) e->SetActive(false);
}

void Store::ShowStore(int pos) {
  Offer(nullptr);
  HideRefused();
  entity().SetActive(true);
  ShowPurchase(false);
  // A call with -1 after panel 2 was shown opens panel 2 again, because `current` outlives the
  // closing of the store.
  if (pos >= 0) current = pos;
  for (size_t i = 0; i < stores.size(); ++i)
    if (eng::Entity* e = stores[i].get()) e->SetActive(static_cast<int32_t>(i) == current);
}

void Store::ToggleStore(bool v) {
  if (v)
    ShowStore(0);
  else
    HideStore();
}

void Store::HideStore() {
  Offer(nullptr);
  HideRefused();
  // Drops a HideRefused still waiting from a refused purchase; the line itself has just been
  // hidden.
  CancelScheduled();
  ShowPurchase(false);
  for (const eng::Ref<eng::Entity>& ref : stores)
    if (eng::Entity* e = ref.get()) e->SetActive(false);
  entity().SetActive(false);
}

void Store::SelectedItem(PurchableButton* b) {
  if (!b) return;
  // This tests the item's cached flag, not the record, so a caller that has changed ownership must
  // run CheckPurchased first.
  if (!b->purchased) {
    Offer(b);
    HideRefused();
    ShowPurchase(true);
    if (eng::Label* label = price.get()) {
      label->text = std::to_string(b->price);
      // Same comparison as in Purchase: with a price of 50, 49 coins show red and 50 show white.
      // The colour is worked out at the tap and does not follow later changes of the coins.
      label->color = Record().currency1 < b->price ? kTooDear : kAffordable;
    }
    return;
  }
  // The items act as one group: only the chosen one stays highlighted and on.
  items_.clear();
  entity().GetComponentsInChildren<PurchableButton>(items_);
  for (PurchableButton* item : items_) {
    // Every highlight goes off, that of `b` included, and only `b` is lit again after the loop.
    item->SetSelected(false);
    if (item == b) continue;
    if (eng::Toggle* toggle = item->entity().GetComponent<eng::Toggle>()) toggle->SetIsOnWithoutNotify(false);
  }
  b->SetSelected(true);
  if (eng::Toggle* toggle = b->entity().GetComponent<eng::Toggle>()) toggle->SetIsOnWithoutNotify(true);
  if (int32_t* choice = PurchableButton::CurrentChoice(Record(), b->tipo)) {
    *choice = b->id;
    // Raised after the choice is stored, so a listener that reads the record finds the new item.
    // The event name is not null here, as ChoiceEvent knows the same three kinds as CurrentChoice.
    EventManager::instance().InvokeEvent(ChoiceEvent(b->tipo));
  }
  ShowPurchase(false);
  // Also ends the offer of another item that was tapped earlier, so the buy button cannot act on
  // it any more.
  Offer(nullptr);
}

void Store::Purchase() {
  PurchableButton* b = selected.get();
  if (!b) return;
  DTOGameProgress& record = Record();
  std::vector<int32_t>* owned = PurchableButton::Ownership(record, b->tipo);
  if (!owned || b->id < 0 || static_cast<size_t>(b->id) >= owned->size()) {
    eng::Log::Error("Store: item " + std::to_string(b->id) + " on " + b->entity().name() +
                    " is not in its kind's ownership array; nothing bought");
    return;
  }
  // Owned since it was offered (another screen, a reloaded record): it is
  // chosen, never paid for twice.
  if (b->IsPurchased()) {
    // Refreshes the stale flag; without it SelectedItem would take the item as unowned and offer
    // it again.
    b->CheckPurchased();
    SelectedItem(b);
    return;
  }
  // A negative price would add coins; the template check refuses one, and a
  // price changed since is refused here.
  if (b->price < 0) return;
  if (record.currency1 < b->price) {
    // Nothing is bought, but the tap is answered: the player learns why.
    if (eng::Entity* e = refused.get()) {
      e->SetActive(true);
      // A second refusal restarts the time: refused at 0 s and again at 1 s with 1.5 seconds set,
      // the line goes at 2.5 s, not at 1.5 s.
      CancelScheduled();
      Schedule(&Store::HideRefused, refusedSeconds);
    }
    SoundController::Request(refusedSound);
    return;
  }
  // The checks above keep this from going below 0: 80 coins less a price of 80 leaves 0.
  record.currency1 -= b->price;
  (*owned)[static_cast<size_t>(b->id)] = 1;
  if (int32_t* choice = PurchableButton::CurrentChoice(record, b->tipo)) *choice = b->id;

  eng::AnalyticsClient::Properties p;
  // KindName may return null, which std::string does not accept, but a kind that got past the
  // ownership check has a name.
  p.emplace_back("type", std::string(KindName(b->tipo)));
  p.emplace_back("type_id", int64_t{b->id});
  p.emplace_back("price", int64_t{b->price});
  p.emplace_back("level_id", int64_t{record.currentLevel});
  world().Service<eng::AnalyticsClient>().LogEvent("item_acquired", p);
  SoundController::Request(purchaseSound);

  // Must come before SelectedItem, which would otherwise still see the item as unowned, offer it
  // and raise no event.
  b->CheckPurchased();
  SelectedItem(b);
  // Coins spent and the item owned are saved at once: a crash must never
  // leave the one without the other, or undo the purchase.
  GameGlobal::Instance().gameProgress->SetData();
}

void Store::Reflect(eng::Fields<Store>& f) {
  f.Field("purchaseSound", &Store::purchaseSound)
      .Field("current", &Store::current)
      .Field("stores", &Store::stores)
      .Field("ButtonPurchase", &Store::ButtonPurchase)
      .Field("price", &Store::price)
      .Field("refused", &Store::refused)
      .Field("refusedSeconds", &Store::refusedSeconds)
      .Field("refusedSound", &Store::refusedSound);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::Store)
ENG_REGISTER_METHOD(game::Store, ToggleStore)
ENG_REGISTER_METHOD(game::Store, HideStore)
ENG_REGISTER_METHOD(game::Store, Purchase)
ENG_REGISTER_METHOD(game::Store, OpenStore)
