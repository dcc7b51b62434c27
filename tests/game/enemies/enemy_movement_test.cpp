/*
 * Checks how the two kinds of zombie movement steer at the character, pause after a hit and start
 * again from the pool. One drives a rigidbody, whose velocity is worked out in a frame pass and
 * applied at a later physics step; the other sets the velocity of a nav mesh agent on Map1. Some
 * tests start the stage and let the registry drive the steering. The hit tests leave it unstarted
 * and call CheckMovement themselves, so they choose the moment of each pass.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/template_ref.h"
#include "engine/core/entity.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/enemy_movement_zombie.h"
#include "game/enemies/enemy_movement_zombie_rb.h"
#include "tests/support/enemy_world.h"

namespace game {
namespace {

using testing_support::EnemyWorld;

// A registered body zombie at `at` facing +z, chasing at `speed`.
EnemyMovementZombieRB& BodyZombie(EnemyWorld& w, eng::Vec3 at, float speed = 3.5f) {
  EnemyData& d = w.AddEnemy(at);
  eng::Entity& e = d.entity();
  auto& rb = e.AddComponent<eng::Rigidbody>();
  rb.useGravity = false;
  // Leaves the body free to slide on the ground plane and to turn about y, so contacts cannot lift
  // it or tip it over.
  rb.constraints = eng::kFreezePositionY | eng::kFreezeRotationX | eng::kFreezeRotationZ;
  e.AddComponent<eng::CapsuleCollider>();
  auto& m = e.AddComponent<EnemyMovementZombieRB>();
  m.rb = &rb;
  m.speed = speed;
  d.data.movement = &m;
  d.data.ToMoveDistance = 50;
  EnemyWorld::Controller(d).movement = &m;
  return m;
}

TEST(EnemyMovementZombieRBTest, HeadsForThePlayerAtItsSpeedFromTheNextPhysicsStep) {
  EnemyWorld w;
  EnemyMovementZombieRB& m = BodyZombie(w, {0, 0, 10});
  w.AddPlayer({0, 0, 0});
  w.StartStage();
  w.Frames(1);  // the frame pass works the velocity out
  EXPECT_TRUE(m.processPos);
  EXPECT_EQ(m.rb->velocity(), eng::Vec3::zero()) << "nothing before a physics step";
  w.Frames(2);
  const eng::Vec3 v = m.rb->velocity();
  EXPECT_NEAR(v.x, 0, 1e-4f);
  EXPECT_NEAR(v.y, 0, 1e-4f);
  EXPECT_NEAR(v.z, -3.5f, 1e-3f);
  EXPECT_LT(m.transform().position().z, 10);
}

TEST(EnemyMovementZombieRBTest, TurnsToFaceAPlayerOnItsRightInOnePhysicsStep) {
  EnemyWorld w;
  // With speed 0 the zombie stays at the origin, so the direction to the character remains +x
  // while it turns.
  EnemyMovementZombieRB& m = BodyZombie(w, {0, 0, 0}, 0);
  w.AddPlayer({5, 0, 0});
  w.StartStage();
  w.Frames(3);  // rotation pass, then a physics step
  const eng::Vec3 f = m.transform().forward();
  EXPECT_NEAR(f.x, 1, 1e-3f);
  EXPECT_NEAR(f.z, 0, 1e-3f);
}

TEST(EnemyMovementZombieRBTest, APooledBodyZombieStandsUntilInitOrGo) {
  // Each way of starting gets a fresh world, so a zombie set going by Init cannot hide a Go that
  // does nothing.
  for (bool byInit : {true, false}) {
    EnemyWorld w;
    eng::Entity& e = w.SpawnEnemy("Enemies/Runner", {0, 0, 8});
    auto* m = e.GetComponent<EnemyMovementZombieRB>();
    ASSERT_NE(m, nullptr);
    w.AddPlayer({0, 0, 0});
    // Setting the flag directly skips StartStage, which would also start the movement.
    w.registry().process = true;  // driven, but never started
    w.Frames(30);
    EXPECT_NEAR(e.transform().position().z, 8, 1e-4f);
    byInit ? m->Init() : m->Go();
    w.Frames(30);
    EXPECT_LT(e.transform().position().z, 7) << (byInit ? "Init" : "Go");
  }
}

TEST(EnemyMovementZombieRBTest, AWallStopsIt) {
  EnemyWorld w;
  eng::Entity& wall = w.world().CreateEntity("Wall");
  wall.transform().SetPosition({0, 1, 5});
  // Centred at z 5 and 1 deep, the wall has its face towards the zombie at z 5.5; the 5.4 below
  // leaves a little slack for contact.
  wall.transform().SetLocalScale({6, 2, 1});
  wall.AddComponent<eng::BoxCollider>();
  eng::Entity& e = w.SpawnEnemy("Enemies/Runner", {0, 0, 8});
  w.AddPlayer({0, 0, 0});
  w.StartStage();
  w.Frames(120);
  EXPECT_GT(e.transform().position().z, 5.4f) << "stopped at the wall's far face";
  EXPECT_NEAR(e.transform().position().y, 0, 1e-3f) << "on the ground";
}

TEST(EnemyMovementZombieRBTest, AHitPausesTheSteeringForHittedTimeAndPushesBack) {
  EnemyWorld w;
  EnemyMovementZombieRB& m = BodyZombie(w, {0, 0, 10});
  Player& player = w.AddPlayer({0, 0, 0});
  m.Init();
  // The push follows the zombie's facing, not the hit point: the point is on its -z side, and it
  // is still pushed towards -z.
  m.OnHit({0, 1, 9});
  EXPECT_NEAR(m.velocity.z, -0.05f, 1e-6f) << "pushed back along its back, facing +z";
  // The waits add up: 1 + 13 frames is 0.233 s, still inside the pause, and the 2 frames after the
  // loop make 0.267 s, just past it.
  for (int frames : {1, 13}) {  // up to 0.25 s after the hit
    w.Frames(frames);
    m.CheckMovement(player, 0);
    EXPECT_FALSE(m.processPos) << frames;
  }
  w.Frames(2);
  m.CheckMovement(player, 0);
  EXPECT_TRUE(m.processPos);
  EXPECT_FALSE(m.hitted);
  EXPECT_NEAR(m.velocity.z, -3.5f, 1e-4f);
}

// A walker of the content on Map1's nav mesh, registered.
EnemyMovementZombie& AgentZombie(EnemyWorld& w, eng::Vec3 at) {
  // The map goes in before the zombie so that its agent has a mesh to stand on. Each call places
  // another Map1, so call this once per world.
  eng::Instantiate(eng::TemplateRef("InitialMaps/Map1"));
  eng::Entity& e = w.SpawnEnemy("Enemies/Walker", at);
  auto* m = e.GetComponent<EnemyMovementZombie>();
  EXPECT_NE(m, nullptr);
  return *m;
}

TEST(EnemyMovementZombieTest, SetsItsAgentsVelocityAtThePlayerEveryOneToThreeFrames) {
  EnemyWorld w;
  EnemyMovementZombie& m = AgentZombie(w, {0, 0, 8});
  w.AddPlayer({0, 0, -8});
  w.StartStage();
  std::set<int> gaps;
  float last = m.updateTime;
  int lastFrame = 0;
  for (int frame = 1; frame <= 120; ++frame) {
    w.Frames(1);
    if (m.updateTime == last) continue;
    // A change of updateTime marks a steering pass. The first one has no earlier pass to measure
    // from; after that, passes at frames 2, 3 and 6 would give gaps 1 and 3.
    if (lastFrame > 0) gaps.insert(frame - lastFrame);
    last = m.updateTime;
    lastFrame = frame;
  }
  EXPECT_EQ(gaps, (std::set<int>{1, 2, 3}));
  const eng::Vec3 v = m.nav->velocity();
  EXPECT_NEAR(v.z, -m.nav->speed, 0.05f) << "straight at the player, at the agent's speed";
  EXPECT_NEAR(v.x, 0, 0.05f);
  // The 120 frames last 2 s, but only 1.5 s worth of travel is asked for, which leaves room for
  // getting up to speed.
  EXPECT_LT(m.transform().position().z, 8 - m.nav->speed * 1.5f);
}

TEST(EnemyMovementZombieTest, AHitPausesTheSteeringForHittedTimeAndPushesBack) {
  EnemyWorld w;
  EnemyMovementZombie& m = AgentZombie(w, {0, 0, 8});
  Player& player = w.AddPlayer({0, 0, -8});
  w.Frames(2);
  ASSERT_TRUE(m.nav->isOnNavMesh());
  // Must come before OnHit, which takes the push direction from the facing at that moment.
  m.transform().SetRotation(eng::Quat::identity());  // facing +z
  m.OnHit({0, 1, 7});
  EXPECT_TRUE(m.hitted);
  // Read after the hit, so an unchanged value means that CheckMovement did not steer.
  const float due = m.updateTime;
  w.Frames(1);
  EXPECT_NEAR(m.nav->velocity().z, -0.05f, 1e-3f) << "pushed back: its back is -z";
  for (int frames : {0, 13}) {  // up to 0.25 s after the hit
    w.Frames(frames);
    m.CheckMovement(player, 0);
    EXPECT_EQ(m.updateTime, due) << frames;
  }
  // With the frame after the hit and the 13 of the loop this makes 17 frames, 0.283 s, past the
  // 0.25 s pause.
  w.Frames(3);
  m.CheckMovement(player, 0);
  EXPECT_FALSE(m.hitted);
  EXPECT_GT(m.updateTime, due);
  w.Frames(1);
  EXPECT_NEAR(m.nav->velocity().z, -m.nav->speed, 0.05f);
}

// The end of a stage stops every zombie's agent before it goes back to the
// pool; one taken out again for a later stage must chase once it starts,
// not stand where it appeared for the rest of that stage.
TEST(EnemyMovementZombieTest, AnAgentStoppedAtTheEndOfAStageChasesInTheNext) {
  EnemyWorld w;
  EnemyMovementZombie& first = AgentZombie(w, {0, 0, 8});
  w.AddPlayer({0, 0, -8});
  w.StartStage();
  w.Frames(30);
  ASSERT_LT(first.transform().position().z, 7);
  // This zombie was never hurt, yet the call puts it away too, as the next line confirms.
  w.registry().ClearEnemiesDead();
  ASSERT_FALSE(first.entity().activeSelf());
  eng::Entity& again = w.SpawnEnemy("Enemies/Walker", {0, 0, 8});
  ASSERT_EQ(&again, &first.entity()) << "the pool hands the same zombie out again";
  w.StartStage();
  w.Frames(60);
  EXPECT_LT(again.transform().position().z, 6);
}

TEST(EnemyMovementZombieTest, OffTheNavMeshItIgnoresHits) {
  EnemyWorld w;
  EnemyMovementZombie& m = AgentZombie(w, {60, 0, 60});
  w.Frames(2);
  ASSERT_FALSE(m.nav->isOnNavMesh());
  // The hit must return before it changes any state: a pause begun here would show in hitted or
  // currentTime.
  m.OnHit({60, 1, 59});
  EXPECT_FALSE(m.hitted);
  EXPECT_EQ(m.currentTime, 0);
  EXPECT_EQ(m.nav->velocity(), eng::Vec3::zero());
}

}  // namespace
}  // namespace game
