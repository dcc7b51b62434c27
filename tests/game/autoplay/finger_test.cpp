#include "game/autoplay/finger.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/json_record.h"
#include "game/core/event_manager.h"
#include "game/player/move360.h"
#include "tests/game/player/character_fixture.h"

namespace game {
namespace {

// The drag the built-in player makes must walk Move360 the way and at the
// speed it meant, or every route it plans goes astray.
TEST(AutoPlayerFinger, TheDragWalksMove360TheWayAndSpeedAsked) {
  testing_support::CharacterWorld cw;
  eng::World& w = cw.world();
  w.BeginConstruction();
  eng::Entity& root = w.CreateEntity("Character");
  Move360& mover = root.AddComponent<Move360>();
  eng::Entity& body = w.CreateEntity("Body", &root.transform());
  auto& rb = body.AddComponent<eng::Rigidbody>();
  rb.useGravity = false;
  mover.playerRotation = &body.transform();
  mover.rb = &rb;
  mover.speed = 6;
  w.EndConstruction();
  cw.Frames(1);
  EventManager& bus = EventManager::instance();
  bus.InvokeEvent("InitStage");
  bus.InvokeEvent("Touching");

  const float full = mover.speed * Move360::kSpeedFactor;
  struct Case {
    eng::Vec3 direction;
    float speed;
    eng::Vec3 velocity;  // expected, units per second
  };
  const Case cases[] = {
      {{0, 0, 1}, 1, {0, 0, full}},                  // screen up walks +z
      {{-3, 5, 0}, 1, {-full, 0, 0}},                // height ignored; screen left walks -x
      {{1, 0, 1}, 1, eng::Vec3{1, 0, 1}.normalized() * full},
      {{0, 0, -1}, 0.5f, {0, 0, -0.5f * full}},      // half speed in between
      {{1, 0, 0}, 0.05f, {0.3f * full, 0, 0}},       // the slowest walk, never the dead zone
      {{1, 0, 0}, 0, {}},                            // stand
      {{}, 1, {}},                                   // nowhere to go
  };
  for (const Case& c : cases) {
    const eng::Vec2 drag = DragToward(c.direction, c.speed);
    bus.InvokeEvent("Panning", eng::ToJson(drag));
    EXPECT_NEAR(mover.velocity.x, c.velocity.x, 1e-3f) << c.direction.x << "," << c.direction.z << " at " << c.speed;
    EXPECT_NEAR(mover.velocity.y, 0, 1e-6f);
    EXPECT_NEAR(mover.velocity.z, c.velocity.z, 1e-3f) << c.direction.x << "," << c.direction.z << " at " << c.speed;
  }
}

}  // namespace
}  // namespace game
