/*
 * Carries out one purchase as a chain of taps, driven by a step machine that Shop advances frame
 * by frame. A step first checks whether its aim already holds and taps a widget only if it does
 * not, so a tap that had no effect is made again. Tap puts the finger down, the next call lifts
 * it, and a settling pause follows before the state is read again. A missing widget or spent
 * patience ends in GiveUp. Store and item are kept as references and fetched anew in each pass,
 * since the store can disappear during a visit.
 */
#include "game/autoplay/shopper.h"

#include <vector>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"
#include "game/store/purchable_button.h"
#include "game/store/store.h"
#include "game/store/store_tab.h"

namespace game {
namespace {

// The position in this array is the number turn_ holds, so reordering it changes whose turn comes
// next.
constexpr kind kTurns[] = {kind::skin, kind::hability, kind::pet};
constexpr int kKinds = 3;

int TurnOf(kind k) {
  for (int i = 0; i < kKinds; ++i)
    if (kTurns[i] == k) return i;
  return 0;
}

bool Shown(const eng::Entity* e) { return e && e->activeInHierarchy(); }

// The panel of the store that holds `item`, or -1.
int PanelOf(const Store& store, const PurchableButton& item) {
  // The climb starts at the item itself and stops at the first match, so the innermost enclosing
  // panel wins.
  for (const eng::Transform* t = &item.transform(); t; t = t->parent())
    for (size_t i = 0; i < store.stores.size(); ++i)
      if (store.stores[i].get() == &t->entity()) return static_cast<int>(i);
  return -1;
}

// The first shown entity of that name with a button, below `root` or anywhere.
eng::Entity* FindButton(eng::World& world, const char* name, const eng::Entity* root) {
  eng::Entity* found = nullptr;
  world.ForEachEntity([&](eng::Entity& e) {
    if (found || e.name() != name || !Shown(&e) || !e.GetComponent<eng::Button>()) return;
    if (root) {
      bool below = false;
      // The climb begins at the entity itself, so a button on the root counts as below it.
      for (const eng::Transform* t = &e.transform(); t && !below; t = t->parent())
        below = &t->entity() == root;
      if (!below) return;
    }
    found = &e;
  });
  return found;
}

}  // namespace

void Shopper::Say(const std::string& detail) const {
  eng::Log::Info("autoplay: frame " + std::to_string(frame_) + ": store: " + detail);
}

void Shopper::GiveUp(const std::string& why) {
  Say(why + "; give up shopping this time");
  // The store is closed on the way out, unless closing is what failed.
  const Store* store = store_.get();
  // When Close itself gave up, the step goes to Done; going back to Close would repeat the same
  // failure for ever.
  step_ = step_ != Step::Close && store && Shown(&store->entity()) ? Step::Close : Step::Done;
  // Shop may call this before it notes the current step, and then sees no change to reset on;
  // without this line Close would start with its patience already spent.
  stepFrames_ = 0;
}

PurchableButton* Shopper::Cheapest(Store& store, int coins) const {
  std::vector<PurchableButton*> items;
  store.entity().GetComponentsInChildren<PurchableButton>(items, true);
  for (int t = 0; t < kKinds; ++t) {
    // With turn_ at 2 the kinds are tried as pet, skin, hability.
    const kind k = kTurns[(turn_ + t) % kKinds];
    PurchableButton* best = nullptr;
    for (PurchableButton* item : items) {
      // A negative price rules an item out, while a price equal to the coins is still within
      // reach.
      if (item->tipo != k || item->IsPurchased() || item->price < 0 || item->price > coins) continue;
      if (!best || item->price < best->price || (item->price == best->price && item->id < best->id))
        best = item;
    }
    if (best) return best;
  }
  return nullptr;
}

// Returns true even when it gives up, so Shop can pass the result on: the visit still owns this
// frame, and the next call acts on the step GiveUp chose.
bool Shopper::Tap(eng::Entity* widget, const char* what, Finger& finger) {
  const eng::RectTransform* rect = widget ? widget->GetComponent<eng::RectTransform>() : nullptr;
  if (!rect) {
    GiveUp(std::string("no ") + what + " to tap");
    finger = {};
    return true;
  }
  down_ = true;
  finger = {true, rect->GetScreenRect().center()};
  return true;
}

bool Shopper::Shop(eng::World& world, int frame, Finger& finger) {
  frame_ = frame;
  // Done lasts as long as calls come in consecutive frames; only a gap starts a new visit. The
  // initial lastFrame_ of -2 makes a first call at frame 0 count as a gap too.
  if (frame != lastFrame_ + 1) {
    // A visit that was cut short (buying a skin replaces the character, and
    // the lobby settles again) goes on where it was; the next one starts
    // once a visit is over.
    down_ = false;
    stepFrames_ = 0;
    settle_ = step_ == Step::Done ? 0 : kSettleFrames;
    if (step_ == Step::Done) step_ = Step::Choose;
  }
  lastFrame_ = frame;
  finger = {};
  if (step_ == Step::Done) return false;
  if (down_) {
    // Lifted over the widget: that is the click.
    down_ = false;
    settle_ = kSettleFrames;
    return true;
  }
  if (settle_ > 0) {
    --settle_;
    return true;
  }
  // Only frames that reach this line count, not lifts or settling. A repeated tap takes 10 frames
  // (one down, one lifted, eight settling), so a stuck step lasts about 600 frames, and each new
  // step starts counting again.
  if (++stepFrames_ > kPatienceFrames) GiveUp("the taps changed nothing");

  // Steps already done fall through to the next in the same frame.
  for (;;) {
    Store* store = store_.get();
    // With no store GiveUp goes straight to Done, so the steps below can use the pointer
    // unchecked.
    if (step_ != Step::Choose && step_ != Step::Done && !store) GiveUp("the store is gone");
    PurchableButton* item = item_.get();
    const Step before = step_;
    switch (step_) {
      case Step::Choose: {
        world.ForEachEntity([&](eng::Entity& e) {
          if (!store) store = e.GetComponent<Store>();
        });
        store_ = eng::Ref<Store>(store);
        if (!store) {
          step_ = Step::Done;
          break;
        }
        const int coins = GameGlobal::Instance().gameProgress->myProgress.currency1;
        item = Cheapest(*store, coins);
        item_ = eng::Ref<PurchableButton>(item);
        if (!item) {
          Say("nothing new within " + std::to_string(coins) + " coins");
          step_ = Shown(&store->entity()) ? Step::Close : Step::Done;
          break;
        }
        Say(std::string("buy ") + KindName(item->tipo) + " " + std::to_string(item->id) + " for " +
            std::to_string(item->price) + " of " + std::to_string(coins) + " coins");
        step_ = Step::Open;
        break;
      }
      case Step::Open:
        if (Shown(&store->entity())) {
          step_ = Step::Tab;
          break;
        }
        return Tap(FindButton(world, kStoreButton, nullptr), "store button", finger);
      case Step::Tab: {
        const int panel = item ? PanelOf(*store, *item) : -1;
        if (panel < 0) {
          GiveUp("the item is on no panel of the store");
          break;
        }
        if (Shown(store->stores[static_cast<size_t>(panel)].get())) {
          step_ = Step::Pick;
          break;
        }
        std::vector<StoreTab*> tabs;
        store->entity().GetComponentsInChildren<StoreTab>(tabs);
        eng::Entity* tab = nullptr;
        for (StoreTab* t : tabs)
          if (t->panel == panel) tab = &t->entity();
        return Tap(tab, "tab", finger);
      }
      case Step::Pick:
        // Owned meanwhile: a tap would only choose it, never offer it.
        if (item && (store->selected.get() == item || item->IsPurchased())) {
          step_ = Step::Buy;
          break;
        }
        return Tap(item ? &item->entity() : nullptr, "item", finger);
      case Step::Buy:
        if (item && item->IsPurchased()) {
          Say(std::string("bought ") + KindName(item->tipo) + " " + std::to_string(item->id) + "; close");
          // The turn moves on from the kind actually bought, not the one that was due: a pet
          // bought on a skin turn gives (2 + 1) % 3 = 0, skin again. A visit given up leaves the
          // turn as it was.
          turn_ = (TurnOf(item->tipo) + 1) % kKinds;
          step_ = Step::Close;
          break;
        }
        return Tap(store->ButtonPurchase.get(), "buy button", finger);
      case Step::Close:
        if (!Shown(&store->entity())) {
          step_ = Step::Done;
          break;
        }
        return Tap(FindButton(world, kCloseButton, &store->entity()), "close button", finger);
      case Step::Done:
        return false;
    }
    if (step_ != before) stepFrames_ = 0;
  }
}

}  // namespace game
