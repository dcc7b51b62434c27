// The store on the real game scene: offering, buying and choosing items, the
// price colour, the one-frame-later toggle of the item in use, the tab
// highlight, and that the lobby's tap-to-start does not fire through it.
#include "game/store/store.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/entity.h"
#include "engine/services/analytics_client.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scale_tween.h"
#include "engine/ui/toggle.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"
#include "game/progress/progress_stream.h"
#include "game/store/purchable_button.h"
#include "game/store/store_buttons.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::GameRun;

// The live record, not a copy: what a test writes here is what the store sees next, without any
// purchase, event or save in between.
DTOGameProgress& Record() { return GameGlobal::Instance().gameProgress->myProgress; }

// The record in the run's prefs.json, if there is one.
std::optional<DTOGameProgress> Saved(const GameRun& run) {
  std::ifstream in(run.dataDir() / "prefs.json");
  // Without exceptions, a missing or broken file parses to a discarded value. The object check
  // below then turns it into "no record".
  const nlohmann::json prefs = nlohmann::json::parse(in, nullptr, false);
  if (!prefs.is_object() || !prefs.contains("progress") || !prefs["progress"].is_string()) return {};
  // The record is stored as one encoded string inside the JSON, so it has to go through
  // DecodeProgress() before it can be compared.
  return DecodeProgress(prefs["progress"].get<std::string>()).progress;
}

constexpr const char* kWindow = "Canvas/Store/Window";

// The lobby of a fresh run with the store found and analytics captured.
struct Lobby {
  GameRun run;
  Store* store = nullptr;

  // If the lobby is not reached or the store is not found, store stays null. A constructor cannot
  // fail a gtest assertion for its caller, so each test asserts on store first.
  explicit Lobby(int coins) {
    if (!run.UntilLobby()) return;
    // Set once the lobby is up, so that start-up cannot replace the amount.
    Record().currency1 = coins;
    run.world().Service<eng::AnalyticsClient>().SetCapture(true);
    if (eng::Entity* e = run.world().Find("Canvas/Store")) store = e->GetComponent<Store>();
    // Comes last, to drop the events raised on the way to the lobby; the counts in the tests start
    // from zero.
    run.events().Clear();
  }
  eng::Entity* Find(const std::string& path) { return run.world().Find(path); }
  // Asks about the whole chain of parents: an active item on a hidden panel is not shown. A path
  // that finds nothing gives false as well.
  bool Shown(const std::string& path) {
    eng::Entity* e = Find(path);
    return e && e->activeInHierarchy();
  }
  // An item of a panel: "Skins/Skin3".
  PurchableButton* Item(const std::string& path) {
    // Works with the store closed too: tests fetch an item and change its price before they open
    // the window.
    eng::Entity* e = Find(std::string(kWindow) + "/" + path);
    return e ? e->GetComponent<PurchableButton>() : nullptr;
  }
  // Reads the toggle's state, whether or not the item is visible. False also when there is no such
  // item or it has no toggle.
  bool ToggleOn(const std::string& path) {
    eng::Entity* e = Find(std::string(kWindow) + "/" + path);
    eng::Toggle* t = e ? e->GetComponent<eng::Toggle>() : nullptr;
    return t && t->isOn();
  }
  // A finger's tap on the middle of a widget, through the pointer routing.
  void TapOn(const std::string& path) {
    eng::Entity* e = Find(path);
    // A failed assertion leaves only this helper; the test that called it carries on.
    ASSERT_NE(e, nullptr) << path;
    // The point is worked out from the current layout, so the widget should be on screen by now.
    // The tap goes to a position, not to the widget itself.
    const eng::Vec2 at = e->GetComponent<eng::RectTransform>()->GetScreenRect().center();
    run.Tap(at.x, at.y);
  }
  eng::Label& Price() { return *store->price; }
  size_t Reports() { return run.world().Service<eng::AnalyticsClient>().capturedCount(); }
};

TEST(Store, PriceIsWhiteWithinReachAndRedBeyondAndOnlyAffordableItemsAreBought) {
  struct Case {
    int price;
    bool white;
    int coinsAfter;
    bool owned;
  };
  // The two sides of the limit with 100 coins: a price of 100 can just be paid and leaves 0, while
  // 101 is refused and leaves all 100.
  for (const Case c : {Case{100, true, 0, true}, Case{101, false, 100, false}}) {
    SCOPED_TRACE(c.price);
    Lobby lobby(100);
    ASSERT_NE(lobby.store, nullptr);
    PurchableButton* skin = lobby.Item("Skins/Skin3");
    ASSERT_NE(skin, nullptr);
    // Set before the item is tapped, so the offer shows this price and not the shipped one.
    skin->price = c.price;
    lobby.TapOn("Canvas/Lobby/StoreButton");
    ASSERT_TRUE(lobby.Shown(kWindow));
    // Tapping an item that is not owned only puts it on offer. Nothing is charged or chosen until
    // Buy is pressed.
    lobby.TapOn(std::string(kWindow) + "/Skins/Skin3");
    ASSERT_TRUE(lobby.Shown(std::string(kWindow) + "/Buy"));
    EXPECT_TRUE(lobby.Shown(std::string(kWindow) + "/Skins/Skin3/Offered"))
        << "the tapped item is not marked";
    EXPECT_EQ(lobby.Price().text, std::to_string(c.price));
    EXPECT_EQ(lobby.Price().color, c.white ? Store::kAffordable : Store::kTooDear);
    EXPECT_EQ(lobby.run.events().Count("ChangePlayer"), 0) << "an offer chooses nothing";

    lobby.TapOn(std::string(kWindow) + "/Buy");
    // Coins, ownership, current skin, event and report have to agree: after a refusal, none of
    // them may have moved.
    EXPECT_EQ(Record().currency1, c.coinsAfter);
    EXPECT_EQ(Record().skins[3], c.owned ? 1 : 0);
    EXPECT_EQ(Record().currentSkin, c.owned ? 3 : 0);
    EXPECT_EQ(lobby.run.events().Count("ChangePlayer"), c.owned ? 1 : 0);
    EXPECT_EQ(lobby.Reports(), c.owned ? 1u : 0u);
    // Bought: the lock and price tag go, the highlight comes, the offer ends.
    EXPECT_EQ(lobby.Shown(std::string(kWindow) + "/Skins/Skin3/Lock"), !c.owned);
    EXPECT_EQ(lobby.Shown(std::string(kWindow) + "/Skins/Skin3/Chosen"), c.owned);
    EXPECT_EQ(lobby.Shown(std::string(kWindow) + "/Buy"), !c.owned);
    EXPECT_EQ(lobby.Shown(std::string(kWindow) + "/Skins/Skin3/Offered"), !c.owned);
    // A purchase is saved at once, so no crash can take it back.
    if (c.owned) {
      // An absent record compares unequal to any record, so this also fails when nothing was
      // saved.
      EXPECT_EQ(Saved(lobby.run), Record());
    }
    // Refused, the press is answered for a moment; bought, nothing is said.
    EXPECT_EQ(lobby.Shown(std::string(kWindow) + "/Refused"), !c.owned);
    // Waits a little past the time the refusal stays up, so the check does not fall on its last
    // frame.
    lobby.run.Seconds(lobby.store->refusedSeconds + 0.1f);
    EXPECT_FALSE(lobby.Shown(std::string(kWindow) + "/Refused"));
  }
}

// Only the item on offer wears the offer frame, and it goes when the offer does.
TEST(Store, TheOfferFrameFollowsTheTappedItemAndLeavesWithTheOffer) {
  Lobby lobby(0);
  ASSERT_NE(lobby.store, nullptr);
  lobby.store->ShowStore(0);
  // The toggle of the item in use is turned on a frame after opening; that has to be over before
  // an item is selected by hand.
  lobby.run.Frames(1);
  const std::string skins = std::string(kWindow) + "/Skins/";
  lobby.store->SelectedItem(lobby.Item("Skins/Skin3"));
  // The new offer replaces the old one, so the frame must leave Skin3 as it reaches Skin5.
  lobby.store->SelectedItem(lobby.Item("Skins/Skin5"));
  EXPECT_FALSE(lobby.Shown(skins + "Skin3/Offered"));
  EXPECT_TRUE(lobby.Shown(skins + "Skin5/Offered"));
  lobby.store->SelectedItem(lobby.Item("Skins/Skin0"));  // owned: chosen, the offer ends
  EXPECT_FALSE(lobby.Shown(skins + "Skin5/Offered"));
  lobby.store->SelectedItem(lobby.Item("Skins/Skin5"));
  lobby.store->HideStore();
  // Reopened before looking: in a closed store the frame would not be shown anyway, and a
  // forgotten offer would go unseen.
  lobby.store->ShowStore(0);
  lobby.run.Frames(1);
  EXPECT_FALSE(lobby.Shown(skins + "Skin5/Offered"));
}

TEST(Store, BuyingAPetOwnsAndChoosesItRaisesChangePetOnceAndReportsIt) {
  Lobby lobby(50);
  ASSERT_NE(lobby.store, nullptr);
  // A level unlike the other numbers here, so the level_id in the report can only have come from
  // the record.
  Record().currentLevel = 7;
  // Panels are numbered 0 for skins, 1 for abilities and 2 for pets.
  lobby.store->ShowStore(2);
  PurchableButton* pet = lobby.Item("Pets/Pet2");
  ASSERT_NE(pet, nullptr);
  lobby.run.Frames(1);
  lobby.store->SelectedItem(pet);
  lobby.store->Purchase();
  lobby.store->Purchase();  // the offer ended with the first: no second charge

  EXPECT_EQ(Record().pets[2], 1);
  EXPECT_EQ(Record().currentPet, 2);
  // Uses the shipped price, so the 50 coins given above must cover it for the purchase to go
  // through.
  EXPECT_EQ(Record().currency1, 50 - pet->price);
  EXPECT_EQ(lobby.run.events().Count("ChangePet"), 1);
  const auto& sent = lobby.run.world().Service<eng::AnalyticsClient>().capturedEvents();
  // Exactly one report, although Purchase() was called twice.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.back().name, "item_acquired");
  // The types are spelled out because equal values held as different types would not compare
  // equal.
  const eng::AnalyticsClient::Properties expected = {
      {"type", std::string("pet")}, {"type_id", int64_t{2}}, {"price", int64_t{pet->price}},
      {"level_id", int64_t{7}}};
  EXPECT_EQ(sent.back().properties, expected);
}

TEST(Store, TappingTheItemInUseChoosesItAgainAndCostsNothing) {
  Lobby lobby(40);
  ASSERT_NE(lobby.store, nullptr);
  lobby.TapOn("Canvas/Lobby/StoreButton");
  // Lets the frame pass after which the current item's toggle is on; the taps below start from
  // that state.
  lobby.run.Frames(1);
  ASSERT_TRUE(lobby.ToggleOn("Skins/Skin0"));
  // Twice: the toggle of the item in use stays on, so every tap counts.
  for (int tap = 1; tap <= 2; ++tap) {
    lobby.TapOn(std::string(kWindow) + "/Skins/Skin0");
    // The count equals the number of taps: choosing the skin already worn raises the event again,
    // 1 and then 2.
    EXPECT_EQ(lobby.run.events().Count("ChangePlayer"), tap);
    EXPECT_TRUE(lobby.ToggleOn("Skins/Skin0"));
  }
  EXPECT_EQ(Record().currency1, 40);
  EXPECT_EQ(Record().currentSkin, 0);
  EXPECT_FALSE(lobby.Shown(std::string(kWindow) + "/Buy"));
  // Reports are for purchases, so choosing an owned item sends none.
  EXPECT_EQ(lobby.Reports(), 0u);
}

TEST(Store, ChoosingAnOwnedItemMovesTheHighlightAndEndsTheOffer) {
  Lobby lobby(0);
  ASSERT_NE(lobby.store, nullptr);
  // Owned before the store opens, so that tapping Skin5 later chooses it instead of offering it.
  Record().skins[5] = 1;
  lobby.store->ShowStore(0);
  lobby.run.Frames(1);
  // Skin7 is not owned and becomes the offer, which gives the tap on Skin5 something to end.
  lobby.store->SelectedItem(lobby.Item("Skins/Skin7"));
  ASSERT_TRUE(lobby.store->selected);
  lobby.TapOn(std::string(kWindow) + "/Skins/Skin5");
  EXPECT_EQ(Record().currentSkin, 5);
  EXPECT_FALSE(lobby.store->selected);
  EXPECT_FALSE(lobby.Shown(std::string(kWindow) + "/Buy"));
  EXPECT_TRUE(lobby.Shown(std::string(kWindow) + "/Skins/Skin5/Chosen"));
  // Highlight and toggle are separate states, so both are checked on the old item and on the new
  // one.
  EXPECT_FALSE(lobby.Shown(std::string(kWindow) + "/Skins/Skin0/Chosen"));
  EXPECT_TRUE(lobby.ToggleOn("Skins/Skin5"));
  EXPECT_FALSE(lobby.ToggleOn("Skins/Skin0"));
  lobby.store->Purchase();  // nothing on offer any more
  EXPECT_EQ(lobby.Reports(), 0u);
}

TEST(Store, OpeningOnTheAbilityPanelMarksTheCurrentAbilityAndTurnsItsToggleOnAFrameLater) {
  Lobby lobby(0);
  ASSERT_NE(lobby.store, nullptr);
  Record().habilities[3] = 1;
  Record().currentHability = 3;
  struct Opening {
    // The panel to open, or -1 for the one shown last.
    int pos;
    int current;  // the ability in use while the store was closed
  };
  // Opened on the panel, then closed, the choice changed, and reopened on
  // the panel last shown.
  for (const Opening o : {Opening{1, 3}, Opening{-1, 0}}) {
    SCOPED_TRACE(o.pos);
    // Changed behind the store's back while it is closed, so the second opening has to read the
    // record again and not rely on what it showed before.
    Record().currentHability = o.current;
    const std::string chosen = "Habilities/Hability" + std::to_string(o.current);
    // The one of the two abilities that is not in use: 0 when 3 is current, and 3 when 0 is.
    const std::string other = "Habilities/Hability" + std::to_string(3 - o.current);
    lobby.store->ShowStore(o.pos);
    EXPECT_TRUE(lobby.Shown(std::string(kWindow) + "/Habilities"));
    EXPECT_FALSE(lobby.Shown(std::string(kWindow) + "/Skins"));
    EXPECT_TRUE(lobby.Shown(std::string(kWindow) + "/" + chosen + "/Chosen"));
    EXPECT_FALSE(lobby.Shown(std::string(kWindow) + "/" + other + "/Chosen"));
    // The highlight is there at once but the toggle is still off; it comes on in the frame that
    // follows.
    EXPECT_FALSE(lobby.ToggleOn(chosen));
    lobby.run.Frames(1);
    EXPECT_TRUE(lobby.ToggleOn(chosen));
    lobby.store->HideStore();
    EXPECT_FALSE(lobby.Shown("Canvas/Store"));
    // Frames pass with the store closed, so the reopening starts from a settled state.
    lobby.run.Frames(2);
  }
  // Ability 0 is free and owned; the others not bought show their lock.
  lobby.store->ShowStore(1);
  EXPECT_FALSE(lobby.Shown(std::string(kWindow) + "/Habilities/Hability0/Lock"));
  // Ability 3 was marked as owned at the top of the test and so has lost its lock, though it is
  // not the current one.
  EXPECT_FALSE(lobby.Shown(std::string(kWindow) + "/Habilities/Hability3/Lock"));
  EXPECT_TRUE(lobby.Shown(std::string(kWindow) + "/Habilities/Hability1/Lock"));
  // Shown, not chosen again: opening the store raises no choice.
  EXPECT_EQ(lobby.run.events().Count("UpdateHability"), 0);
}

TEST(Store, CoinsNeverGoBelowZeroNorWrap) {
  struct Case {
    const char* label;
    int coins;
    int price;
    int coinsAfter;
  };
  // A sale needs a price of at least 0 and coins to match. The first case pays 90 out of
  // 2147483647 and keeps 2147483557. With -5 coins even a price of 0 is out of reach. A price of
  // -20 is refused, as charging it would add coins, and 7 coins do not cover 8.
  const Case cases[] = {
      {"most coins there are", INT32_MAX, 90, INT32_MAX - 90},
      {"a free item with coins owed", -5, 0, -5},
      {"a price made negative after loading", 10, -20, 10},
      {"one coin short", 7, 8, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Lobby lobby(c.coins);
    ASSERT_NE(lobby.store, nullptr);
    lobby.store->ShowStore(0);
    PurchableButton* skin = lobby.Item("Skins/Skin11");
    // Written straight into the component: the check made when the store's file loads never sees
    // this value, so Purchase() has to deal with it.
    skin->price = c.price;
    lobby.store->SelectedItem(skin);
    lobby.store->Purchase();
    EXPECT_EQ(Record().currency1, c.coinsAfter);
    // In this table the coins change exactly when the item is sold, so the expected ownership
    // follows from the two amounts.
    EXPECT_EQ(Record().skins[11], c.coinsAfter != c.coins ? 1 : 0);
  }
}

TEST(Store, AnItemOwnedSinceItWasOfferedIsChosenNotPaidFor) {
  Lobby lobby(100);
  ASSERT_NE(lobby.store, nullptr);
  lobby.store->ShowStore(2);
  PurchableButton* pet = lobby.Item("Pets/Pet4");
  lobby.store->SelectedItem(pet);
  // Ownership changes while the offer is open. Purchase() has to look at the record again: it
  // chooses the pet, takes nothing from the 100 coins and sends no report.
  Record().pets[4] = 1;
  lobby.store->Purchase();
  EXPECT_EQ(Record().currency1, 100);
  EXPECT_EQ(Record().currentPet, 4);
  EXPECT_EQ(lobby.run.events().Count("ChangePet"), 1);
  EXPECT_EQ(lobby.Reports(), 0u);
}

TEST(StoreButtons, TheHighlightStartsOnSkinsAndFollowsTheTabPressed) {
  Lobby lobby(0);
  ASSERT_NE(lobby.store, nullptr);
  lobby.TapOn("Canvas/Lobby/StoreButton");
  StoreButtons* tabs = lobby.Find(std::string(kWindow) + "/Tabs")->GetComponent<StoreButtons>();
  ASSERT_NE(tabs, nullptr);
  // Two signs together: the tab's tween runs forward, and its button cannot be pressed, as its
  // panel is already open.
  auto highlighted = [](eng::ScaleTween* t) {
    return t->forward() && !t->entity().GetComponent<eng::Button>()->interactable;
  };
  EXPECT_TRUE(highlighted(tabs->skins.get()));
  EXPECT_FALSE(highlighted(tabs->habilities.get()));
  EXPECT_FALSE(highlighted(tabs->pets.get()));
  EXPECT_TRUE(lobby.Shown(std::string(kWindow) + "/Skins"));

  lobby.TapOn(std::string(kWindow) + "/Tabs/Pets");
  EXPECT_TRUE(lobby.Shown(std::string(kWindow) + "/Pets"));
  EXPECT_FALSE(lobby.Shown(std::string(kWindow) + "/Skins"));
  EXPECT_TRUE(highlighted(tabs->pets.get()));
  EXPECT_FALSE(highlighted(tabs->skins.get()));
  // The tab and the store must agree on the panel: 2 is pets, as in ShowStore(2).
  EXPECT_EQ(lobby.store->current, 2);

  // Closed and opened again from the lobby: back to skins.
  lobby.TapOn(std::string(kWindow) + "/Close");
  EXPECT_FALSE(lobby.Shown("Canvas/Store"));
  // The lobby's button opens on skins, unlike ShowStore(-1), which returns to the panel shown
  // last.
  lobby.TapOn("Canvas/Lobby/StoreButton");
  EXPECT_TRUE(lobby.Shown(std::string(kWindow) + "/Skins"));
  EXPECT_TRUE(highlighted(tabs->skins.get()));
}

TEST(Store, TapsOnTheStoreNeverStartTheStage) {
  Lobby lobby(0);
  ASSERT_NE(lobby.store, nullptr);
  lobby.TapOn("Canvas/Lobby/StoreButton");
  // An item, the dimmed background round the window, the window itself.
  lobby.TapOn(std::string(kWindow) + "/Skins/Skin2");
  // Near the corner, outside the window; the next tap is at the centre of the screen, on the
  // window.
  lobby.run.Tap(20, 20);
  lobby.run.Tap(GameRun::kWidth * 0.5f, GameRun::kHeight * 0.5f);
  EXPECT_EQ(lobby.run.events().Count("InitTouch"), 0);
  EXPECT_EQ(lobby.run.events().Count("InitStage"), 0);
  lobby.TapOn(std::string(kWindow) + "/Close");
  // Checked after closing as well, since the tap on Close must not pass through to the lobby and
  // start the stage.
  EXPECT_EQ(lobby.run.events().Count("InitStage"), 0);

  // The same point as before, now with the store closed, does start the stage. This shows that it
  // was the open store that held the earlier tap back.
  lobby.run.Tap(GameRun::kWidth * 0.5f, GameRun::kHeight * 0.5f);
  EXPECT_EQ(lobby.run.events().Count("InitStage"), 1);
}

}  // namespace
}  // namespace game
