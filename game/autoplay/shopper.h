#pragma once
// Shopper: the built-in player's visit to the store in the lobby, between
// stages. When the coins reach an item not yet owned it opens the store,
// goes to the item's tab, taps the cheapest such item, buys it and closes
// the store, one tap at a time (down for a frame, then up over the widget,
// which is what clicks it); then the lobby's tap-to-start goes on as before.
// The kinds take turns — skin, ability, pet — so a long run buys some of
// each: the kind whose turn it is goes first, the next kinds when it has
// nothing within reach.
//
// Like the AutoPlayer it only reads the World: the finger is its output.
// Each choice is said in one "autoplay: frame N: store: ..." info line.
#include <string>

#include "engine/core/ref.h"
#include "game/autoplay/finger.h"

namespace eng {
class Entity;
class World;
}

namespace game {

class PurchableButton;
class Store;

class Shopper {
 public:
  // Lobby widgets found by name: the button that opens the store, and the
  // store's close button.
  static constexpr const char* kStoreButton = "StoreButton";
  static constexpr const char* kCloseButton = "Close";
  // Frames left for a tap's effect to show before the next one.
  static constexpr int kSettleFrames = 8;
  // Taps of one visit that may change nothing before the visit is given up.
  static constexpr int kPatienceFrames = 60;

  // True while shopping: `finger` is the finger for the frame about to run.
  // False once there is nothing (more) to do in this lobby visit. A visit
  // starts with the first call after the last one ended: one purchase at most
  // per visit.
  bool Shop(eng::World& world, int frame, Finger& finger);

 private:
  enum class Step { Choose, Open, Tab, Pick, Buy, Close, Done };

  bool Tap(eng::Entity* widget, const char* what, Finger& finger);
  void Say(const std::string& detail) const;
  void GiveUp(const std::string& why);
  // The cheapest unowned item within `coins`, kinds in turn from `turn_`.
  PurchableButton* Cheapest(Store& store, int coins) const;

  Step step_ = Step::Done;
  int frame_ = 0;
  int lastFrame_ = -2;
  int settle_ = 0;      // frames still to wait after a tap
  int stepFrames_ = 0;  // frames spent on the current step
  bool down_ = false;
  int turn_ = 0;        // the kind whose turn it is: 0 skin, 1 ability, 2 pet
  eng::Ref<Store> store_;
  eng::Ref<PurchableButton> item_;
};

}  // namespace game
