/*
 * Drives the on-screen joystick through the event bus alone, as drag events would, and reads back
 * where its ring and knob stand and whether they are active. The fixture builds a small canvas
 * with joystick, ring and knob nested in that order and runs one frame before each test. The tests
 * then raise InitSwipe, Panning and EndSwipe in various orders, because what a Panning does
 * depends on the InitSwipe before it and on the useControll flag in the shared progress.
 */
#include "game/player/custom_joystic.h"

#include <gtest/gtest.h>

#include "engine/platform/json_record.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/event_manager.h"
#include "game/progress/game_progress.h"
#include "tests/game/player/character_fixture.h"

namespace game {
namespace {

using testing_support::CharacterWorld;

void Raise(const char* name, eng::Vec2 v) { EventManager::instance().InvokeEvent(name, eng::ToJson(v)); }

class CustomJoysticTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::World& w = cw.world();
    w.BeginConstruction();
    eng::Entity& canvas = w.CreateEntity("Canvas");
    canvas.AddComponent<eng::Canvas>();
    auto& full = canvas.AddComponent<eng::RectTransform>();
    // Anchors at opposite corners with no extra size make the canvas rect fill its whole area.
    full.anchorMin = {0, 0};
    full.anchorMax = {1, 1};
    full.sizeDelta = {0, 0};
    eng::Entity& joy = w.CreateEntity("Joystick", &canvas.transform());
    joy.AddComponent<eng::RectTransform>();
    stick = &joy.AddComponent<CustomJoystic>();
    eng::Entity& ring = w.CreateEntity("Ring", &joy.transform());
    // Ring and knob are handed over before EndConstruction and the first frame, so the joystick
    // already has both when it first runs.
    stick->background = &ring.AddComponent<eng::RectTransform>();
    stick->background->sizeDelta = {300, 300};
    eng::Entity& knob = w.CreateEntity("Knob", &ring.transform());
    stick->handle = &knob.AddComponent<eng::RectTransform>();
    w.EndConstruction();
    cw.Frames(1);
  }
  bool Shown() const { return stick->entity().activeSelf(); }

  CharacterWorld cw;
  CustomJoystic* stick = nullptr;
};

// The ring is 300 wide, so its rim lies 150 from the centre. A drag of 50 moves the knob 75, or
// 1.5 per pixel; a drag of 200 would give 300 and is held at 150.
TEST_F(CustomJoysticTest, AppearsWhereTheDragBeganAndTheKnobStopsAtTheRim) {
  EXPECT_FALSE(Shown());
  Raise("InitSwipe", {100, 200});
  ASSERT_TRUE(Shown());
  EXPECT_EQ(stick->background->screenPosition(), (eng::Vec2{100, 200}));
  Raise("Panning", {50, 0});
  EXPECT_EQ(stick->handle->localPosition(), (eng::Vec2{75, 0}));  // half-way: a quarter ring width
  Raise("Panning", {0, -200});
  EXPECT_EQ(stick->handle->localPosition(), (eng::Vec2{0, -150}));  // on the rim, not beyond
  Raise("EndSwipe", {100, 0});
  EXPECT_FALSE(Shown());
}

TEST_F(CustomJoysticTest, ShownAgainItWaitsForTheNextDragWithTheKnobCentred) {
  Raise("InitSwipe", {100, 200});
  Raise("Panning", {60, 0});
  stick->entity().SetActive(false);  // the stage ends under the finger
  stick->entity().SetActive(true);   // and the next one shows the joystick
  EXPECT_FALSE(stick->background->entity().activeSelf()) << "the ring came back before a drag";
  EXPECT_EQ(stick->handle->localPosition(), (eng::Vec2{0, 0}));
  // This pan arrives with no drag begun since the joystick was shown again. The InitSwipe after it
  // must still start with the knob at the centre.
  Raise("Panning", {60, 0});
  Raise("InitSwipe", {300, 400});
  EXPECT_TRUE(stick->background->entity().activeSelf());
  EXPECT_EQ(stick->handle->localPosition(), (eng::Vec2{0, 0})) << "a new drag kept the old offset";
}

TEST_F(CustomJoysticTest, SwitchedOffItNeverShowsAndHidesWhenPanned) {
  Raise("InitSwipe", {100, 200});
  ASSERT_TRUE(Shown());
  // The flag is cleared in the middle of a drag, so the next Panning has to notice it and hide the
  // joystick. The InitSwipe that follows must not bring it back.
  cw.progress().useControll = 0;
  Raise("Panning", {30, 0});
  EXPECT_FALSE(Shown());
  Raise("InitSwipe", {100, 200});
  EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace game
