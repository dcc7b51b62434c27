// The player's target check against the real enemy registry.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/two_bone_ik.h"
#include "engine/platform/json_record.h"
#include "game/core/event_manager.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"
#include "game/player/player.h"
#include "game/weapons/weapon_aim.h"
#include "tests/game/player/character_fixture.h"

namespace game {
namespace {

using testing_support::CharacterWorld;

// Places the shipped character beside a real EnemyManager and a few bare enemies, then calls the
// player's search directly or through ToCheck.
class PlayerTargetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry = &cw.world().CreateEntity("Enemies").AddComponent<EnemyManager>();
    player = cw.Spawn();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use player
    // without checking it.
    ASSERT_NE(player, nullptr);
    // The character has to be relocated before it is shown and can take part; the frames let that
    // finish before the stage begins.
    EventManager::instance().InvokeEvent("RelocatePlayer", eng::ToJson(eng::Vec3{}));
    cw.Frames(2);
    EventManager::instance().InvokeEvent("InitStage");
    // Drops the events of the setup, so the counts in the tests start from zero.
    cw.events().Clear();
  }
  eng::Entity& Enemy(eng::Vec3 at) {
    eng::World& w = cw.world();
    w.BeginConstruction();
    eng::Entity& e = w.CreateEntity("Zombie");
    e.AddComponent<EnemyData>();
    e.AddComponent<EnemyController>();
    e.transform().SetPosition(at);
    w.EndConstruction();
    // The entity has to be put in the registry by hand, as the search goes through that list. The
    // order of these calls is the order of the list.
    registry->AddEnemy(e);
    return e;
  }
  eng::Transform* Target(const eng::Ref<WeaponAim>& aim) { return aim->target.get(); }

  CharacterWorld cw;
  EnemyManager* registry = nullptr;
  Player* player = nullptr;
};

TEST_F(PlayerTargetsTest, OneEnemyInRangeEngagesBothAimersAndRaisesTheArms) {
  eng::Entity& zombie = Enemy({1, 0, 8});
  // Starting halfway shows that raising the arms resets the weight to 0 and does not go on from
  // where it was.
  player->Left->SetWeight(0.5f);
  player->TakeEnemies();
  EXPECT_EQ(Target(player->weapon1), &zombie.transform());
  EXPECT_EQ(Target(player->weapon2), &zombie.transform());
  EXPECT_EQ(player->weapons, 2);
  EXPECT_TRUE(player->animator->GetBool("Shooting"));
  EXPECT_EQ(player->Left->weight(), 0.0f) << "the raise starts from the bottom";
  // The raise takes 0.25 s in all: half the weight at 0.125 s, and the full weight after the
  // further 0.15 s.
  cw.Seconds(0.125f);
  EXPECT_NEAR(player->Right->weight(), 0.5f, 0.05f);
  cw.Seconds(0.15f);
  EXPECT_EQ(player->Right->weight(), 1.0f);
  EXPECT_TRUE(player->inOne);
}

// The blast takes the targets away through girar, and the search resumes by itself: TakeEnemies is
// not called a second time here.
TEST_F(PlayerTargetsTest, TheBlastStopsTheAimersAndTheyTakeTheirTargetsAgainWhenItEnds) {
  eng::Entity& zombie = Enemy({1, 0, 8});
  player->TakeEnemies();
  ASSERT_TRUE(player->weapon1->shooting);
  EventManager::instance().InvokeEvent("Explode");
  EXPECT_TRUE(player->girar);
  EXPECT_FALSE(player->weapon1->shooting);
  EXPECT_FALSE(player->weapon2->shooting);
  cw.Seconds(player->explosionTime * 0.5f);
  EXPECT_FALSE(player->weapon1->shooting) << "no search while the blast lasts";
  // Together with the half before it, this makes one and a half times the blast's length, enough
  // for its end and the search that follows.
  cw.Seconds(player->explosionTime);
  EXPECT_FALSE(player->girar);
  EXPECT_EQ(Target(player->weapon1), &zombie.transform());
  EXPECT_EQ(Target(player->weapon2), &zombie.transform());
}

TEST_F(PlayerTargetsTest, OnATieTheEnemyTheRegistryListsFirstIsTaken) {
  eng::Entity& first = Enemy({-2, 0, 6});
  // Placed on the same spot, so both distances are equal for either aimer and the order in the
  // registry alone decides.
  Enemy({-2, 0, 6});
  player->TakeEnemies();
  EXPECT_EQ(Target(player->weapon1), &first.transform());
  EXPECT_EQ(Target(player->weapon2), &first.transform());
}

TEST_F(PlayerTargetsTest, EachAimerTakesTheEnemyNearestToItsOwnArm) {
  // Both within range of the body; each nearer one of the two arms.
  eng::Entity& right = Enemy({3, 0, 1});
  eng::Entity& left = Enemy({-3, 0, 1});
  player->TakeEnemies();
  // Which aimer belongs to which arm is read from the template's positions, so the test holds even
  // if weapon1 and weapon2 change sides.
  const bool rightFirst = player->weapon1->from->position().x > 0;
  EXPECT_EQ(Target(player->weapon1), rightFirst ? &right.transform() : &left.transform());
  EXPECT_EQ(Target(player->weapon2), rightFirst ? &left.transform() : &right.transform());
}

TEST_F(PlayerTargetsTest, WithNothingInRangeTheAimersStopAndTheSearchEnds) {
  Enemy({0, 0, 15});  // exactly at the range: outside it
  player->TakeEnemies();
  EXPECT_FALSE(player->searching);
  EXPECT_FALSE(player->weapon1->shooting);
  // TakeEnemies stops both aimers even though neither had a target, and each of them reports its
  // end. The player's count of engaged weapons has to bear such extra reports.
  EXPECT_EQ(cw.events().Count("WeaponEnd"), 2);  // both were at rest already
}

TEST_F(PlayerTargetsTest, ADeadTargetIsDroppedAtTheNextSearch) {
  eng::Entity& zombie = Enemy({0, 0, 6});
  // ToCheck schedules the search and does not run it: checking is set now and the target appears a
  // frame later.
  player->ToCheck();
  EXPECT_TRUE(player->checking);
  cw.Frames(1);
  EXPECT_EQ(Target(player->weapon1), &zombie.transform());
  player->ToCheck();  // engaged: nothing more is scheduled
  EXPECT_FALSE(player->checking);
  // The zombie stays in the registry and in the world; losing its life has to be enough for the
  // aimers to let go.
  zombie.GetComponent<EnemyController>()->life = 0;
  cw.Seconds(0.6f);
  EXPECT_FALSE(player->searching);
  EXPECT_FALSE(player->weapon1->target);
  // The target goes first and the arms after it: this second leaves time for both aimers to come
  // to rest and for the weights to sink to 0.
  cw.Seconds(1);
  EXPECT_EQ(player->weapons, 0);
  EXPECT_FALSE(player->animator->GetBool("Shooting"));
  EXPECT_EQ(player->Left->weight(), 0.0f);
}

}  // namespace
}  // namespace game
