#include "game/player/input_controller.h"

#include <gtest/gtest.h>

#include "engine/core/entity.h"
#include "engine/platform/input.h"
#include "engine/platform/json_record.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

class InputControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.CreateEntity("input").AddComponent<InputController>();
    world.Tick(kDt);
    // Recording starts after the first tick, so the exact name lists below hold nothing from
    // start-up.
    events.emplace();
  }
  void Finger(float x, float y) {
    world.input().SetTouches({{0, {x, y}}});
    world.Tick(kDt);
  }
  void Lift() {
    world.input().SetTouches({});
    world.Tick(kDt);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : events->events()) out.push_back(e.name);
    return out;
  }
  static constexpr float kDt = 1.0f / 60;
  eng::World world;
  // Declared after the world, so it is destroyed before it.
  std::optional<testing_support::EventRecorder> events;
};

TEST_F(InputControllerTest, ATapRaisesTouchingAndEndTouchingOnly) {
  Finger(100, 100);
  Finger(100, 100);
  Lift();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Touching", "EndTouching"}));
}

// Pan payloads count from the down point, not from the last frame: 300 - 100 gives 200, not 150.
// EndSwipe carries the last touched point, since the lift has none.
TEST_F(InputControllerTest, ASwipeStartsThenPansFromTheDownPointAndEndsBeforeTheLift) {
  Finger(100, 100);
  Finger(150, 100);  // starts the swipe: no "Panning" in this frame
  Finger(300, 100);
  Lift();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Touching", "InitSwipe", "Panning", "EndSwipe",
                                               "EndTouching"}));
  EXPECT_EQ(*events->Last("InitSwipe")->payload, eng::ToJson(eng::Vec2{100, 100}));
  EXPECT_EQ(*events->Last("Panning")->payload, eng::ToJson(eng::Vec2{200, 0}));
  EXPECT_EQ(*events->Last("EndSwipe")->payload, eng::ToJson(eng::Vec2{300, 100}));
}

// The keys and a stick drive the finger's events: down and panning in the
// frame they are pushed, panning while held, the lift's pair when let go.
// A finger already down keeps the events; the stick keeps them from a finger
// that comes while it is held.
TEST_F(InputControllerTest, TheStickPansLikeADragFromItsCentre) {
  auto Stick = [&](float h, float v) {
    world.input().SetAxis("Horizontal", h);
    world.input().SetAxis("Vertical", v);
    world.Tick(kDt);
  };
  Stick(1, 0);
  EXPECT_EQ(*events->Last("Panning")->payload, eng::ToJson(eng::Vec2{100, 0}));
  Stick(-0.5f, 0.5f);
  EXPECT_EQ(*events->Last("Panning")->payload, eng::ToJson(eng::Vec2{-50, 50}));
  world.input().SetTouches({{0, {10, 10}}});
  Stick(0, 1);
  EXPECT_EQ(*events->Last("Panning")->payload, eng::ToJson(eng::Vec2{0, 100})) << "not the finger";
  world.input().SetTouches({});
  Stick(0, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Touching", "Panning", "Panning", "Panning", "EndSwipe",
                                               "EndTouching"}));

  events->Clear();
  Finger(100, 100);
  Stick(1, 0);
  Finger(100, 100);
  Lift();
  world.input().SetAxis("Horizontal", 0);
  world.Tick(kDt);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Touching", "EndTouching"})) << "the finger's tap alone";
}

TEST_F(InputControllerTest, PanningBackToTheDownPointSendsExactlyZero) {
  Finger(100, 100);
  Finger(120, 100);
  Finger(100.09f, 100.09f);  // squared offset 0.016, inside the dead zone
  // Compared as text, so a small remainder such as 0.09 would fail.
  EXPECT_EQ(*events->Last("Panning")->payload, "{\"x\":0.0,\"y\":0.0}");
}

TEST_F(InputControllerTest, TouchIsTheEntryOfTheStartControl) {
  auto* ic = world.Find("input")->GetComponent<InputController>();
  ic->Touch(true);
  ic->Touch(false);
  EXPECT_EQ(Names(), (std::vector<std::string>{"InitTouch", "EndTouch"}));
}

}  // namespace
}  // namespace game
