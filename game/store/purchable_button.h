#pragma once
// PurchableButton: one item of the store — a skin, a pet or an ability — with
// its number and price. It shows its lock and price tag (`noPurchased`) while
// the item is not owned and its highlight (`selected`) while the item is the
// one in use. Ownership and the choice live only in the progress record; the
// item keeps `purchased`, refreshed whenever it is shown or bought. While
// the store offers it (tapped, not owned) it shows `offered`, a frame that
// tells the player which item the buy button is for.
//
// A tap on the item's toggle reaches `Selected`, which hands the item to the
// Store above it. The items of a store act as one group: a tap always means
// "this one", so a tap on the item in use chooses it again instead of
// switching its toggle off.
//
// `id` and `price` are checked when the file loads: the number must be an
// entry of its kind's ownership array and the price may not be negative.
#include <cstdint>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"

namespace game {

struct DTOGameProgress;

// What an item is; the number says which ownership array it belongs to.
enum class kind : int32_t { hability = 0, pet = 1, skin = 2 };

// The kind's name as reports give it ("hability", "pet", "skin"), or null.
const char* KindName(kind k);
// Entries of the kind's ownership array; 0 for a value that is no kind.
int OwnershipSize(kind k);

class PurchableButton : public eng::Component {
  ENG_COMPONENT(PurchableButton)

 public:
  kind tipo = kind::skin;
  int32_t price = 0;  // coins
  int32_t id = 0;     // index into the kind's ownership array
  std::vector<eng::Ref<eng::Entity>> noPurchased;
  std::vector<eng::Ref<eng::Entity>> selected;
  std::vector<eng::Ref<eng::Entity>> offered;  // shown while the store offers the item
  bool purchased = false;  // owned, as of the last check; not configured

  void Selected(bool v);
  void CheckPurchased();
  bool IsPurchased() const;
  void SetSelected(bool v);
  void SetOffered(bool v);
  void Notify();
  void Purchased() { CheckPurchased(); }

  // The record's current choice for this item's kind, or null for no kind.
  static int32_t* CurrentChoice(DTOGameProgress& record, kind k);
  // The record's ownership array for this item's kind, or null for no kind.
  static std::vector<int32_t>* Ownership(DTOGameProgress& record, kind k);

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(eng::Fields<PurchableButton>& f);

 private:
  eng::Sequence NotifyNextFrame();
  // The highlight as last shown: the item is its kind's choice while it is.
  bool chosen_ = false;
};

}  // namespace game
