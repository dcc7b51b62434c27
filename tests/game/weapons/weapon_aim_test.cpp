/*
 * Checks how an aim turns its pivot towards a target, starts and stops the guns through their
 * manager, and tells the rest of the game about it by events. The fixture builds one arm by hand,
 * runs a frame to start it and clears the recorded events, so each test counts from zero. Shoot
 * and Stop only set the aim going; the turning, the return to rest and the notice of a lost target
 * take frames, so the tests run some before they look.
 */
#include "game/weapons/weapon_aim.h"

#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "game/core/event_manager.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_manager.h"
#include "tests/game/player/character_fixture.h"

namespace game {
namespace {

using testing_support::CharacterWorld;

// One aim at the origin facing +z, driving a manager with one pair.
class WeaponAimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::World& w = cw.world();
    // Everything up to EndConstruction is built as one piece, so the references between the parts
    // are set before the first frame.
    w.BeginConstruction();
    eng::Entity& root = w.CreateEntity("Arm");
    manager = &root.AddComponent<WeaponManager>();
    Weapon* guns[2];
    // A reference to the pointer, so that the assignment fills the array and not a copy.
    for (Weapon*& g : guns) {
      eng::Entity& e = w.CreateEntity("Gun", &root.transform());
      g = &e.AddComponent<Weapon>();
      g->bullets = &w.CreateEntity("Stream", &e.transform()).AddComponent<eng::ParticleSystem>();
    }
    manager->weapons.emplace_back(guns[0], guns[1]);
    eng::Entity& pivot = w.CreateEntity("Pivot", &root.transform());
    aim = &root.AddComponent<WeaponAim>();
    aim->pivot = &pivot.transform();
    aim->from = &pivot.transform();
    aim->manager = manager;
    w.EndConstruction();
    cw.Frames(1);
    cw.events().Clear();
  }
  eng::Transform& Target(eng::Vec3 at) {
    eng::Entity& e = cw.world().CreateEntity("Zombie");
    e.transform().SetPosition(at);
    return e.transform();
  }
  float Yaw() const { return aim->pivot->localEulerAngles().y; }
  Weapon& Gun() { return *manager->weapons[0].left; }

  CharacterWorld cw;
  WeaponManager* manager = nullptr;
  WeaponAim* aim = nullptr;
};

TEST_F(WeaponAimTest, TurnsAtAFifthOfItsSpeedThenLocksOnExactly) {
  aim->Shoot(Target({10, 0, 0}));  // 90 degrees to the right
  cw.Frames(60);
  EXPECT_NEAR(Yaw(), 24, 0.5f);  // angularSpeed 120: 24 degrees a second
  EXPECT_TRUE(Gun().isPlaying);
  // 3.5 s at 24 degrees a second make 84, so 6 degrees are left, still outside the last 5. The
  // next 0.1 s adds 2.4, which passes 85 and lets the aim close the gap.
  cw.Seconds(2.5f);
  EXPECT_NEAR(Yaw(), 84, 0.5f);
  cw.Seconds(0.1f);  // past 85: the last 5 degrees at once
  EXPECT_NEAR(Yaw(), 90, 1e-3f);
}

TEST_F(WeaponAimTest, TheTargetsHeightNeverTiltsThePivot) {
  // Six units up at about four away would tilt the pivot by more than 50 degrees. Sideways the
  // target is only about 4 degrees off, so the aim locks on at once and two frames are enough.
  aim->Shoot(Target({0.3f, 6, 4}));
  cw.Frames(2);
  const eng::Vec3 f = aim->pivot->forward();
  EXPECT_NEAR(f.y, 0, 1e-6f);
  EXPECT_NEAR(eng::Angle(f, eng::Vec3{0.3f, 0, 4}), 0, 1e-3f);
}

TEST_F(WeaponAimTest, StopReturnsToRestThenReportsOnce) {
  // At rest already: "WeaponEnd" comes during the call, while the guns still fire.
  aim->Shoot(Target({0, 0, 5}));
  cw.Frames(1);
  bool firingAtEnd = false;
  struct Probe {
    Weapon* gun;
    bool* seen;
    // Reads the gun at the moment of the event; after Stop returns it would be too late, as the
    // guns are off by then.
    void End() { *seen = gun->isPlaying; }
  } probe{&Gun(), &firingAtEnd};
  EventManager::instance().Register<&Probe::End>("WeaponEnd", &probe);
  aim->Stop();
  // Taken off again before the later Stops, which report too.
  EventManager::instance().Remove<&Probe::End>("WeaponEnd", &probe);
  EXPECT_EQ(cw.events().Count("WeaponEnd"), 1);
  EXPECT_TRUE(firingAtEnd);
  EXPECT_FALSE(Gun().isPlaying);
  EXPECT_FALSE(aim->shooting);
  EXPECT_FALSE(aim->target);

  // Turned away: the return runs over frames; a Stop meanwhile changes nothing.
  cw.events().Clear();
  aim->Shoot(Target({10, 0, 0}));
  // Turns the pivot about 24 degrees away, so that Stop has a way to go back and cannot report
  // during the call.
  cw.Seconds(1);
  aim->Stop();
  aim->Stop();
  EXPECT_TRUE(aim->c);
  EXPECT_EQ(cw.events().Count("WeaponEnd"), 0);
  // A Shoot ends the return; the next Stop starts a new one.
  aim->Shoot(Target({10, 0, 0}));
  EXPECT_FALSE(aim->c);
  cw.Frames(10);
  aim->Stop();
  // The pivot is about 28 degrees off by now, after 1 s and ten frames of turning, and must be
  // back within this second.
  cw.Seconds(1);
  EXPECT_EQ(cw.events().Count("WeaponEnd"), 1);
  // Compared exactly: the return has to end on the rest rotation itself, not near it.
  EXPECT_EQ(aim->pivot->localRotation(), eng::Quat::identity());
  EXPECT_FALSE(aim->c);
}

TEST_F(WeaponAimTest, StopOnAnInactiveAimStopsTheGunsWithoutReporting) {
  aim->Shoot(Target({0, 0, 5}));
  cw.Frames(1);
  // An inactive aim gets no frames to turn back in, so Stop only lets go of the target and
  // silences the guns.
  aim->entity().SetActive(false);
  aim->Stop();
  EXPECT_FALSE(aim->target);
  EXPECT_FALSE(aim->shooting);
  EXPECT_FALSE(Gun().isPlaying);
  EXPECT_EQ(cw.events().Count("WeaponEnd"), 0);
}

TEST_F(WeaponAimTest, ADestroyedTargetIsReportedOnceAndThePivotStays) {
  eng::Transform& zombie = Target({10, 0, 0});
  aim->Shoot(zombie);
  cw.Frames(30);
  cw.world().Destroy(zombie.entity());
  cw.Frames(1);  // gone at the end of this frame
  EXPECT_EQ(cw.events().Count("TargetKilled"), 0);
  // Taken once the target is gone, to show that losing it does not send the pivot back to rest as
  // Stop does.
  const eng::Quat turned = aim->pivot->localRotation();
  cw.Frames(5);
  // Five frames without a target still give a single report.
  EXPECT_EQ(cw.events().Count("TargetKilled"), 1);
  EXPECT_FALSE(aim->shooting);
  EXPECT_EQ(aim->pivot->localRotation(), turned);
}

}  // namespace
}  // namespace game
