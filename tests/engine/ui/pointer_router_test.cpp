#include "engine/platform/input.h"
#include "engine/ui/pointer_router.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/screen_overlay.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng::test {
namespace {

// At 540x960 the canvas scale is 0.5: a 200x100 unit button at the centre
// covers pixels x 220..320, y 455..505.
class PointerRouterTest : public UiTest {
 protected:
  Entity& MakeButton(const std::string& name, Vec2 position, int* clicks,
                     Entity* parent = nullptr) {
    Entity& e = Widget(name, position, {200, 100}, parent);
    e.AddComponent<Image>();
    e.AddComponent<Button>().onClick.AddListener([clicks] { ++*clicks; });
    return e;
  }
  int gameTouches() { return world.input().touchCount(); }
};

TEST_F(PointerRouterTest, TouchOnButtonIsClaimedAndClicksOnRelease) {
  int clicks = 0;
  MakeButton("Play", {}, &clicks);
  Frame({{0, {270, 480}}});
  EXPECT_EQ(gameTouches(), 0);
  EXPECT_EQ(clicks, 0);  // not on the way down
  Frame({{0, {275, 485}}});
  EXPECT_EQ(gameTouches(), 0);  // stays claimed while the finger is down
  Frame();
  EXPECT_EQ(clicks, 1);
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouterTest, TouchBesideTheButtonReachesTheGame) {
  int clicks = 0;
  MakeButton("Play", {}, &clicks);
  Frame({{0, {100, 100}}});
  EXPECT_EQ(gameTouches(), 1);
  // Sliding onto the button later takes nothing from the game.
  Frame({{0, {270, 480}}});
  EXPECT_EQ(gameTouches(), 1);
  Frame();
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerRouterTest, ReleaseAwayFromTheButtonIsNoClickButStillAnUp) {
  int clicks = 0, downs = 0, ups = 0;
  Entity& b = MakeButton("Play", {}, &clicks);
  auto& relay = b.AddComponent<PointerEvents>();
  relay.onDown.AddListener([&] { ++downs; });
  relay.onUp.AddListener([&] { ++ups; });
  Frame({{0, {270, 480}}});
  Frame({{0, {50, 50}}});
  Frame();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerRouterTest, NonBlockingGraphicHearsTheFingerAndTheGameKeepsIt) {
  // The lobby's full-screen start control.
  Entity& start = Widget("Start", {}, {1080, 1920});
  start.AddComponent<Image>().blocksPointer = false;
  int downs = 0, ups = 0;
  auto& relay = start.AddComponent<PointerEvents>();
  relay.onDown.AddListener([&] { ++downs; });
  relay.onUp.AddListener([&] { ++ups; });
  Frame({{0, {30, 900}}});
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(gameTouches(), 1);
  Frame({{0, {60, 800}}});
  EXPECT_EQ(gameTouches(), 1);
  Frame();
  EXPECT_EQ(ups, 1);
}

TEST_F(PointerRouterTest, TopmostWidgetWins) {
  int below = 0, above = 0, front = 0;
  MakeButton("Below", {}, &below);
  MakeButton("Above", {}, &above);  // later sibling: drawn and hit on top
  Tap({270, 480});
  EXPECT_EQ(below, 0);
  EXPECT_EQ(above, 1);

  // A canvas with a higher sorting order is above, whenever it was made.
  Entity& popup = world.CreateEntity("Popup");
  popup.AddComponent<Canvas>().sortingOrder = 1;
  MakeButton("Front", {}, &front, &popup);
  canvas->sortingOrder = 0;
  Tap({270, 480});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(above, 1);

  // Hidden widgets are not hit.
  popup.SetActive(false);
  Tap({270, 480});
  EXPECT_EQ(above, 2);
}

TEST_F(PointerRouterTest, GraphicBelowAButtonPressesTheButton) {
  int clicks = 0;
  Entity& b = MakeButton("Play", {}, &clicks);
  Entity& caption = Widget("Caption", {}, {200, 100}, &b);
  caption.AddComponent<Label>().raycastTarget = true;
  Tap({270, 480});
  EXPECT_EQ(clicks, 1);

  // Not interactable: the finger is still kept from the game, but no click.
  b.GetComponent<Button>()->interactable = false;
  Frame({{0, {270, 480}}});
  EXPECT_EQ(gameTouches(), 0);
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouterTest, OnlyTheFirstFingerPressesButtons) {
  int left = 0, right = 0;
  MakeButton("Left", {-300, 0}, &left);   // pixels 70..170
  MakeButton("Right", {300, 0}, &right);  // pixels 370..470
  Frame({{0, {120, 480}}});
  Frame({{0, {120, 480}}, {1, {420, 480}}});
  EXPECT_EQ(gameTouches(), 0);  // both blocked
  Frame({{1, {420, 480}}});
  EXPECT_EQ(left, 1);
  Frame();
  EXPECT_EQ(right, 0);
  // Three fingers at once, one of them off every widget.
  Frame({{0, {120, 480}}, {1, {420, 480}}, {2, {10, 10}}});
  EXPECT_EQ(gameTouches(), 1);
  Frame();
  EXPECT_EQ(left + right, 2);
}

TEST_F(PointerRouterTest, ButtonDestroyedWhileHeldIsForgotten) {
  int clicks = 0;
  Entity& b = MakeButton("Play", {}, &clicks);
  Frame({{0, {270, 480}}});
  world.Destroy(b);
  Frame({{0, {270, 480}}});
  Frame();
  EXPECT_EQ(clicks, 0);
}

// An overlay over the whole screen that counts the fingers it was given.
struct CountingOverlay : ScreenOverlay {
  void AppendTo(CanvasDrawList&, Vec2) const override {}
  bool capturesPointer() const override { return up; }
  void OnPointerDown(Vec2 p) override { downs.push_back(p); }
  bool up = true;
  std::vector<Vec2> downs;
};

TEST_F(PointerRouterTest, ACapturingOverlayTakesEveryFingerFromWidgetsAndTheGame) {
  int clicks = 0, ups = 0;
  Entity& b = MakeButton("Play", {}, &clicks);
  b.AddComponent<PointerEvents>().onUp.AddListener([&] { ++ups; });
  CountingOverlay overlay;
  overlay.up = false;
  world.Service<ScreenOverlays>().Add(overlay);

  // A finger pressing the button when the overlay comes up lets it go with
  // no click, and stays hidden from the game until it lifts.
  Frame({{0, {270, 480}}});
  overlay.up = true;
  Frame({{0, {270, 480}}});
  EXPECT_EQ(ups, 1);
  Frame();
  EXPECT_EQ(clicks, 0);

  // New fingers, on the button or beside it, go to the overlay only.
  Frame({{1, {270, 480}}, {2, {100, 100}}});
  EXPECT_EQ(gameTouches(), 0);
  EXPECT_EQ(overlay.downs.size(), 2u);
  Frame({{1, {270, 480}}, {2, {100, 100}}});
  EXPECT_EQ(overlay.downs.size(), 2u);  // a finger held down presses once
  Frame();
  EXPECT_EQ(clicks, 0);

  // Once it no longer captures, the button works again.
  overlay.up = false;
  Frame({{3, {270, 480}}});
  Frame();
  EXPECT_EQ(clicks, 1);
  world.Service<ScreenOverlays>().Remove(overlay);
}

}  // namespace
}  // namespace eng::test
