#pragma once
// Store: the store screen. One panel per kind of item (skins, abilities,
// pets), the buy button and the price label of the item on offer. A tap on
// an item that is not owned offers it (the buy button shows, its price in
// white, or red while the coins do not reach it); a tap on an owned item
// puts it in use and raises its kind's event ("UpdateHability", "ChangePet",
// "ChangePlayer"). Buying takes the price from the coins only when they
// cover it, so the coins never go below 0, records the item as owned,
// reports "item_acquired" and puts the item in use. The item on offer shows
// its `offered` frame; a purchase the coins do not cover shows `refused` (a
// "not enough coins" line) for `refusedSeconds` and plays `refusedSound`.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace eng {
class Label;
}

namespace game {

class PurchableButton;

class Store : public eng::Component {
  ENG_COMPONENT(Store)

 public:
  // The price's colours: within reach, and beyond the coins owned.
  static constexpr eng::Color kAffordable{1, 1, 1, 1};
  static constexpr eng::Color kTooDear{1, 0, 0, 1};

  int32_t current = 0;                         // panel shown
  std::vector<eng::Ref<eng::Entity>> stores;   // one panel per tab
  eng::Ref<eng::Entity> ButtonPurchase;
  std::string purchaseSound;  // effect of a paid purchase
  eng::Ref<eng::Label> price;
  eng::Ref<eng::Entity> refused;  // told when the coins do not cover the price
  float refusedSeconds = 1.5f;    // how long `refused` stays up
  std::string refusedSound;       // effect of a refused purchase
  eng::Ref<PurchableButton> selected;          // the unowned item on offer; not configured

  // Opens on panel `pos`, or on the panel last shown when `pos` is negative.
  void ShowStore(int pos);
  void ToggleStore(bool v);
  void HideStore();
  void SelectedItem(PurchableButton* b);
  void Purchase();
  // ToggleStore(true), for buttons (which pass nothing).
  void OpenStore() { ToggleStore(true); }

  static void Reflect(eng::Fields<Store>& f);

 private:
  void ShowPurchase(bool v);
  // Puts `b` (or nothing) on offer, moving the offered frame to it.
  void Offer(PurchableButton* b);
  void HideRefused();
  std::vector<PurchableButton*> items_;  // reused by SelectedItem
};

}  // namespace game
