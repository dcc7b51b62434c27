#include <gtest/gtest.h>

#include "engine/core/world_api.h"
#include "game/camera/camera_follow.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_manager.h"
#include "game/player/player.h"

namespace {

constexpr float kFrame = 1.0f / 60;
const eng::Vec3 kOffset{0, 10, -10};

// A camera placed at its offset from a plain target at the origin. With
// 1/60 s frames and 0.02 s physics steps the first frame runs no step and the
// next one runs exactly one.
struct Rig {
  eng::World world;
  eng::Entity& body = world.CreateEntity("Body");
  eng::Entity& camera = world.CreateEntity("Main Camera");
  game::CameraFollow& follow = Add();

  game::CameraFollow& Add() {
    camera.transform().SetPosition(kOffset);
    auto& f = camera.AddComponent<game::CameraFollow>();
    f.target = &body.transform();
    return f;
  }
  eng::Vec3 CameraAt() const { return camera.transform().position(); }
};

TEST(CameraFollowTest, StartTakesTheOffsetAndHoldsStillBeforeTheFirstStep) {
  Rig rig;
  rig.world.Tick(kFrame);  // Start; no physics step yet
  EXPECT_TRUE(rig.follow.follow);
  EXPECT_EQ(rig.follow.offset, kOffset);
  EXPECT_EQ(rig.CameraAt(), kOffset);
}

// The pull is 2 x lag² x 0.02 of the lag per step: 4 % of one unit, all of
// it from five units on.
TEST(CameraFollowTest, OneStepClosesAFractionThatGrowsWithTheSquareOfTheLag) {
  struct Case {
    float lag;
    float closed;  // fraction of the lag closed by one step
  };
  const Case cases[] = {{0.5f, 0.01f}, {1, 0.04f}, {4, 0.64f}, {5, 1}, {12, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lag);
    Rig rig;
    rig.world.Tick(kFrame);
    rig.body.transform().SetPosition({c.lag, 0, 0});
    rig.world.Tick(kFrame);  // one step
    const eng::Vec3 at = rig.CameraAt();
    EXPECT_NEAR(at.x, c.lag * c.closed, 1e-4f);
    EXPECT_FLOAT_EQ(at.y, kOffset.y);
    EXPECT_FLOAT_EQ(at.z, kOffset.z);
  }
}

// The game manager's player, without the run it would load: the only part
// of it the camera reads.
class PlayerInGame {
 public:
  explicit PlayerInGame(eng::World& world) {
    game::GameManager::instance = &manager_;
    body = &world.CreateEntity("Player").AddComponent<game::Player>();  // registers itself
  }
  ~PlayerInGame() { game::GameManager::instance = nullptr; }
  game::Player* body = nullptr;

 private:
  game::GameManager manager_;
};

TEST(CameraFollowTest, WithoutATargetThePlayersBodyIsFollowed) {
  Rig rig;
  rig.follow.target.reset();
  PlayerInGame player(rig.world);
  player.body->transform().SetPosition({0, 0, 30});
  rig.world.Tick(kFrame);
  rig.world.Tick(kFrame);
  EXPECT_EQ(rig.follow.target.get(), &player.body->transform());
  EXPECT_NEAR(rig.CameraAt().z, 20, 1e-4f);  // 30 units of lag: one step snaps
}

TEST(CameraFollowTest, StopCameraFreezesUntilAFrameAfterTheNextStartHability) {
  Rig rig;
  rig.follow.target.reset();
  PlayerInGame player(rig.world);
  game::EventManager& bus = game::EventManager::instance();
  rig.world.Tick(kFrame);
  bus.InvokeEvent(game::ev::kStopCamera);
  EXPECT_FALSE(rig.follow.follow);
  EXPECT_FALSE(rig.follow.target);  // the old body is on its way out

  // The player stands far away; the camera stays put all the same.
  player.body->transform().SetPosition({20, 0, 0});
  for (int i = 0; i < 10; ++i) rig.world.Tick(kFrame);
  EXPECT_EQ(rig.CameraAt(), kOffset);

  bus.InvokeEvent(game::ev::kStartHability);
  EXPECT_FALSE(rig.follow.follow);
  rig.world.Tick(kFrame);
  EXPECT_TRUE(rig.follow.follow);
  EXPECT_EQ(rig.CameraAt(), kOffset);
  for (int i = 0; i < 3; ++i) rig.world.Tick(kFrame);
  EXPECT_EQ(rig.follow.target.get(), &player.body->transform());
  EXPECT_NEAR(rig.CameraAt().x, 20, 1e-4f);
}

}  // namespace
