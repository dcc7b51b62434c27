/*
 * Raises explosion events on the event manager and reads CameraEffect's answer off a real camera's
 * fieldOfView, stepping the world 1/60 s at a time. KickRig sets the fields while construction is
 * open, closes it so that validation sees them, then ticks once, since an event raised before
 * Start would find nobody subscribed. From there a test only invokes events, ticks and compares
 * the view with initialFov and endFov.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/render/components/camera.h"
#include "game/camera/camera_effect.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The world is declared first because the entity and the camera are initialised from it, and
// members are set up in order of declaration.
struct KickRig {
  eng::World world;
  eng::Entity& entity = world.CreateEntity("Main Camera");
  eng::Camera& camera = entity.AddComponent<eng::Camera>();
  game::CameraEffect* effect = nullptr;

  // Fields are set before Awake, as a template would set them.
  explicit KickRig(int initialFov = 60, int endFov = 70, float effectTime = 1, bool withCam = true) {
    world.BeginConstruction();
    effect = &entity.AddComponent<game::CameraEffect>();
    if (withCam) effect->cam = &camera;
    effect->initialFov = initialFov;
    effect->endFov = endFov;
    effect->effectTime = effectTime;
    world.EndConstruction();
    world.Tick(kFrame);  // Start subscribes
  }
  float Fov() const { return camera.fieldOfView; }
};

TEST(CameraEffectTest, ValidationKeepsEndFovAboveInitialFov) {
  struct Case {
    int initialFov, endFov, expectedEnd;
  };
  // An end above the start is kept, even by one degree; an equal or lower one becomes initialFov +
  // 1, so 60/60 and 60/40 both give 61.
  for (const Case& c : {Case{60, 70, 70}, Case{60, 61, 61}, Case{60, 60, 61}, Case{60, 40, 61}}) {
    SCOPED_TRACE(std::to_string(c.initialFov) + " " + std::to_string(c.endFov));
    KickRig rig(c.initialFov, c.endFov);
    EXPECT_EQ(rig.effect->endFov, c.expectedEnd);
    EXPECT_EQ(rig.effect->initialFov, c.initialFov);
  }
}

// With effectTime 1 the view widens for about half a second, then narrows for
// about half a second, and rests at initialFov. Both explosion events kick.
TEST(CameraEffectTest, AKickOfOneSecondIsHalfUpAndHalfDown) {
  for (const char* event : {game::ev::kExplode, game::ev::kExplodeAlive}) {
    SCOPED_TRACE(event);
    KickRig rig;
    game::EventManager::instance().InvokeEvent(event);
    // Raising the event leaves the view at rest; the widening comes with the ticks.
    EXPECT_EQ(rig.Fov(), 60);
    int frames = 0, peakFrame = -1, endFrame = -1;
    float last = rig.Fov();
    // A kick should take about 60 frames. The bound of 200 ends the loop for one that never
    // finishes, and the assertions after it then fail.
    while (frames < 200 && endFrame < 0) {
      rig.world.Tick(kFrame);
      ++frames;
      const float fov = rig.Fov();
      if (peakFrame < 0) {
        EXPECT_GE(fov, last);
        // The compare is exact on purpose: a view that only came close to 70 would leave peakFrame
        // at -1.
        if (fov == 70) peakFrame = frames;
      } else {
        EXPECT_LE(fov, last);
        if (fov == 60) endFrame = frames;
      }
      last = fov;
    }
    ASSERT_GT(peakFrame, 0);
    ASSERT_GT(endFrame, 0);
    EXPECT_NEAR(peakFrame * kFrame, 0.5f, 2 * kFrame);
    EXPECT_NEAR((endFrame - peakFrame) * kFrame, 0.5f, 2 * kFrame);
    for (int i = 0; i < 10; ++i) rig.world.Tick(kFrame);
    EXPECT_EQ(rig.Fov(), 60);  // over: nothing writes the view any more
  }
}

TEST(CameraEffectTest, ALaterKickRestartsFromInitialFovAndBothEndAtRest) {
  KickRig rig;
  game::EventManager& bus = game::EventManager::instance();
  bus.InvokeEvent(game::ev::kExplode);
  // Twenty frames are a third of a second, so the second explosion lands while the first kick is
  // still widening.
  for (int i = 0; i < 20; ++i) rig.world.Tick(kFrame);
  EXPECT_GT(rig.Fov(), 60);
  bus.InvokeEvent(game::ev::kExplode);
  EXPECT_EQ(rig.Fov(), 60);
  // 1.5 s outlasts a full kick, so both must be over by now.
  for (int i = 0; i < 90; ++i) rig.world.Tick(kFrame);
  EXPECT_EQ(rig.Fov(), 60);
}

TEST(CameraEffectTest, WithoutACamTheTemplateIsReportedAndExplosionsDoNothing) {
  // Captures before the rig is built, because the error is logged during its set-up.
  eng::LogCapture log;
  KickRig rig(60, 70, 1, /*withCam=*/false);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "CameraEffect on Main Camera: no cam"));
  const float before = rig.Fov();
  game::EventManager::instance().InvokeEvent(game::ev::kExplode);
  for (int i = 0; i < 10; ++i) rig.world.Tick(kFrame);
  EXPECT_EQ(rig.Fov(), before);
}

}  // namespace
