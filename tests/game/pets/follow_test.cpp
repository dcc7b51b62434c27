// A pet's behaviour in a running stage: standing and walking after the
// player, running at zombies, biting them while touching them, chaining on
// to the next and coming back.
#include "game/pets/follow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "game/core/game_manager.h"
#include "tests/game/pets/pet_world.h"

namespace game {
namespace {

using testing_support::PetWorld;
using State = Follow::state;
using Anim = Follow::AnimState;

// Frames until `done` holds, at most `limit`; false if it never did.
template <class F>
bool Until(PetWorld& w, F done, int limit = 3000) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    w.Frames(1);
  }
  return done();
}

float Planar(eng::Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// The first frame takes the player's body and the second measures the
// distance; the body moves in the third frame's step.
TEST(FollowTest, StandsWithinOneUnitWalksBeyondAndShowsWalkingPastTheIdleRing) {
  struct Case {
    float away;  // units behind the player
    Anim shown;
    bool moves;
  };
  const Case cases[] = {
      {0.9f, Anim::Idle, false}, {1.1f, Anim::Idle, true}, {1.2f, Anim::Idle, true},
      {1.25f, Anim::walk, true}, {4, Anim::walk, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    PetWorld w;
    Follow& pet = w.AddPet({0, 0, -c.away});
    w.Frames(2);
    EXPECT_EQ(pet.estado, State::follow);
    EXPECT_EQ(pet.animState, c.shown);
    EXPECT_NEAR(pet.distance, c.away * c.away, 1e-4f);
    EXPECT_NEAR(pet.anim->GetFloat("InputY"), 6.0f / 9.0f, 1e-6f);
    w.Frames(1);
    const eng::Vec3 v = pet.rb->velocity();
    EXPECT_NEAR(v.z, c.moves ? 6 : 0, 1e-3f) << "towards the player, at the walking speed";
    EXPECT_NEAR(v.x, 0, 1e-3f);
  }
}

TEST(FollowTest, FiresATriggerOnlyWhenTheShownStateChanges) {
  PetWorld w;
  Follow& pet = w.AddPet({0, 0, -4});
  w.Frames(1);
  EXPECT_EQ(w.FiredTriggers(pet), "Idle") << "the distance is measured from the second frame";
  w.Frames(1);
  EXPECT_EQ(w.FiredTriggers(pet), "Walk");
  w.Frames(10);
  EXPECT_EQ(w.FiredTriggers(pet), "");
  ASSERT_TRUE(Until(w, [&] { return pet.animState == Anim::Idle; }));
  EXPECT_EQ(w.FiredTriggers(pet), "Idle");
}

TEST(FollowTest, WithoutAPlayerOrOutsideAStageNothingChanges) {
  {
    PetWorld w;
    w.manager().player.reset();
    Follow& pet = w.AddPet({0, 0, -4});
    w.AddZombie({3, 0, 0});
    w.Frames(5);
    EXPECT_FALSE(pet.player);
    EXPECT_EQ(pet.lastAnimState, Anim::run) << "no trigger at all";
    EXPECT_EQ(w.FiredTriggers(pet), "");
  }
  PetWorld w;
  w.manager().inStage = false;
  Follow& pet = w.AddPet({0, 0, -4});
  w.AddZombie({3, 0, 0});
  w.Frames(5);
  EXPECT_EQ(pet.estado, State::follow) << "a zombie near, but no stage";
  // Moving and facing go on with the last values.
  EXPECT_NEAR(pet.transform().forward().z, 1, 1e-5f);
  EXPECT_NEAR(pet.rb->velocity().z, 6, 1e-3f);
}

TEST(FollowTest, OfEquallyNearZombiesTheLastListedIsTaken) {
  PetWorld w;
  Follow& pet = w.AddPet({0, 0, -1});
  w.AddZombie({4, 0, -1});
  EnemyController& second = w.AddZombie({-4, 0, -1});
  w.Frames(3);
  EXPECT_EQ(pet.estado, State::atacking);
  EXPECT_EQ(pet.target.get(), &second.transform());
  EXPECT_FLOAT_EQ(pet.current.speed, 9);
}

// The whole round: the zombie ahead is run down, bitten to death at one bite
// per 0.2 s of contact, and the pet runs back and walks again.
TEST(FollowTest, RunsAtAZombieInReachBitesItToDeathAndComesBack) {
  PetWorld w;
  Follow& pet = w.AddPet({0, 0, -1});
  EnemyController& zombie = w.AddZombie({6, 0, 4}, 1);
  std::vector<int> bites;  // frames
  std::vector<State> states{pet.estado};
  float life = zombie.life;
  for (int frame = 0; frame < 1200 && !(zombie.life <= 0 && pet.estado == State::follow); ++frame) {
    w.Frames(1);
    if (zombie.life != life) bites.push_back(frame);
    life = zombie.life;
    if (pet.estado != states.back()) states.push_back(pet.estado);
  }
  EXPECT_EQ(states, (std::vector<State>{State::follow, State::atacking, State::returning, State::follow}));
  ASSERT_EQ(bites.size(), 4u) << "1 life at 0.25 a bite";
  for (size_t i = 1; i < bites.size(); ++i)
    EXPECT_GE((bites[i] - bites[i - 1]) * PetWorld::kFrame, pet.rtf - 1e-4f);
  EXPECT_FALSE(pet.target);
  EXPECT_LE((pet.transform().position() - w.body().position()).sqrMagnitude(), 1.0f);
  EXPECT_FLOAT_EQ(pet.current.speed, 6);
  w.Frames(2);
  EXPECT_NEAR(Planar(pet.rb->velocity()), 0, 1e-4f) << "stands by the player";
}

// Contact time only grows in frames where the bite ray meets the target:
// a zombie that steps away keeps what was counted, and the next bite comes
// once the rest of the 0.2 s has been spent touching it again.
TEST(FollowTest, ContactTimeCountsOnlyWhileTouching) {
  PetWorld w;
  Follow& pet = w.AddPet({0, 0, -1});
  EnemyController& zombie = w.AddZombie({0, 0, 4}, 10);
  ASSERT_TRUE(Until(w, [&] { return pet.animState == Anim::atacking; }));
  w.Frames(8);
  const float counted = pet.acum;
  EXPECT_NEAR(counted, 9 * PetWorld::kFrame, 1e-4f);
  EXPECT_FLOAT_EQ(zombie.life, 10) << "no bite yet";

  zombie.transform().SetPosition({0, 0, 9});
  w.Frames(1);
  int away = 0;
  while (pet.animState != Anim::atacking && away < 600) {
    EXPECT_FLOAT_EQ(pet.acum, counted);
    w.Frames(1);
    ++away;
  }
  EXPECT_GT(away, 10) << "a few frames of running to it again";
  int contact = 1;
  while (zombie.life == 10 && contact < 60) {
    w.Frames(1);
    ++contact;
  }
  EXPECT_NEAR(contact * PetWorld::kFrame + counted, pet.rtf, 1.5f * PetWorld::kFrame);
  EXPECT_FLOAT_EQ(zombie.life, 9.75f);
}

// A zombie bitten down to exactly 0 is dead (it lies hidden, its collider
// off, until the level is rebuilt): the pet lets go of it and takes the next.
TEST(FollowTest, AZombieAtExactlyNoLifeIsLetGo) {
  PetWorld w;
  Follow& pet = w.AddPet({0, 0, -1});
  EnemyController& first = w.AddZombie({0, 0, 3}, 0.5f);
  EnemyController& next = w.AddZombie({5, 0, 8}, 0.5f);
  ASSERT_TRUE(Until(w, [&] { return first.life <= 0; }));
  EXPECT_EQ(first.life, 0);
  EXPECT_TRUE(first.entity().activeInHierarchy());
  w.Frames(1);
  EXPECT_EQ(pet.target.get(), &next.transform());
  EXPECT_TRUE(Until(w, [&] { return next.life <= 0; }));
}

TEST(FollowTest, AZombieDeactivatedIsLetGo) {
  PetWorld w;
  Follow& pet = w.AddPet({0, 0, -1});
  EnemyController& zombie = w.AddZombie({0, 0, 5}, 10);
  w.Frames(3);
  ASSERT_EQ(pet.target.get(), &zombie.transform());
  zombie.entity().SetActive(false);
  w.Frames(1);
  EXPECT_FALSE(pet.target);
  EXPECT_EQ(pet.estado, State::returning);
}

// Each zombie of the chain is within 30 units of the one before, the last
// one 70 from the player: the pet goes after all of them.
TEST(FollowTest, KeepsHuntingFromZombieToZombieFarFromThePlayer) {
  PetWorld w;
  Follow& pet = w.AddPet({0, 0, -1});
  std::vector<EnemyController*> chain;
  for (float x : {20.0f, 45.0f, 70.0f}) chain.push_back(&w.AddZombie({x, 0, 0}, 0.5f));
  ASSERT_TRUE(Until(w, [&] { return chain.back()->life <= 0; }, 3000));
  w.Frames(1);
  for (EnemyController* z : chain) EXPECT_LE(z->life, 0);
  EXPECT_EQ(pet.estado, State::returning);
  EXPECT_GT(pet.transform().position().x, 60);
  EXPECT_TRUE(Until(w, [&] { return pet.estado == State::follow; }, 1200));
  EXPECT_LE((pet.transform().position() - w.body().position()).sqrMagnitude(), 1.0f);
}

// Entering the hunt without a target, the reference point is the player:
// a pet left farther than distanceToReturn from it comes back first.
TEST(FollowTest, APetFarFromThePlayerReturnsBeforeHunting) {
  PetWorld w;
  Follow& pet = w.AddPet({0, 0, -50});
  w.AddZombie({6, 0, -50});
  w.Frames(3);
  EXPECT_EQ(pet.estado, State::returning);
  EXPECT_FALSE(pet.target);
  EXPECT_FLOAT_EQ(pet.current.speed, 9);
}

}  // namespace
}  // namespace game
