/*
 * Exercises the player's states by raising the game's events on the shared bus and reading the
 * outcome from the player's fields and the recorded events. Placed brings a shipped character to
 * the point where a stage runs: spawned, relocated, shown. The tests then cover exploding, being
 * hurt, reviving, lowering the arms, aiming and relocating. Much of this happens over several
 * frames, so the frames run between an event and its check are part of what is tested.
 */
#include "game/player/player.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/animation/animator.h"
#include "engine/animation/two_bone_ik.h"
#include "engine/core/log.h"
#include "engine/platform/json_record.h"
#include "engine/render/debug_draw.h"
#include "game/core/event_manager.h"
#include "game/player/move360.h"
#include "game/weapons/weapon_aim.h"
#include "tests/game/player/character_fixture.h"

namespace game {
namespace {

using testing_support::CharacterWorld;

void Raise(const char* name) { EventManager::instance().InvokeEvent(name); }
void Relocate(eng::Vec3 at) { EventManager::instance().InvokeEvent("RelocatePlayer", eng::ToJson(at)); }

// The real character, placed on a map start and shown.
struct Placed {
  CharacterWorld cw;
  Player* player = nullptr;
  explicit Placed(bool inStage = true, eng::Vec3 at = {}) {
    player = cw.Spawn();
    // Leaves player null when the template did not load; tests that check it can then fail with a
    // clear message.
    if (!player) return;
    Relocate(at);
    // A relocation moves the body at once but shows it a frame later, so InitStage has to wait for
    // these frames.
    cw.Frames(2);
    if (inStage) Raise("InitStage");
    // Removes what the placing itself raised, such as StartHability, which a later test expects to
    // count from zero.
    cw.events().Clear();
  }
  eng::Entity& Body() { return player->playerRotation->entity(); }
};

TEST(PlayerTest, TheCharacterTemplateHasEverythingThePlayerExpects) {
  Placed p;
  ASSERT_NE(p.player, nullptr);
  EXPECT_NE(p.player->movement.get(), nullptr);
  // Both aimers are separate objects, and the body that turns is not the character's root.
  EXPECT_NE(p.player->weapon1.get(), p.player->weapon2.get());
  EXPECT_TRUE(p.player->animator && p.player->Left && p.player->Right);
  EXPECT_NE(p.player->playerRotation.get(), &p.player->transform());
}

// The first case is the control, where all conditions hold; each of the others breaks one of them
// and expects silence.
TEST(PlayerTest, LiftingTheFingerExplodesOnlyWhileAliveShownInStageAndRunning) {
  struct Case {
    const char* label;
    bool inStage;
    std::function<void(Placed&)> arrange;
    int explodes;
  };
  const Case cases[] = {
      {"in a stage", true, [](Placed&) {}, 1},
      {"paused", true, [](Placed& p) { p.cw.world().time().timeScale = 0; }, 0},
      {"dead", true, [](Placed& p) { p.player->DoDamage(); }, 0},
      {"hidden", true, [](Placed& p) { p.Body().SetActive(false); }, 0},
      {"in the lobby", false, [](Placed&) {}, 0},
      {"after the goal", true, [](Placed&) { Raise("PlayerOnGoal"); }, 0},
  };
  for (const Case& c : cases) {
    // A new character for each case, since dying, hiding or reaching the goal would spoil the next
    // one.
    Placed p(c.inStage);
    ASSERT_NE(p.player, nullptr);
    c.arrange(p);
    Raise("EndTouching");
    EXPECT_EQ(p.cw.events().Count("Explode"), c.explodes) << c.label;
  }
}

TEST(PlayerTest, ContactHurtsOnlyOutsideTheInvulnerableStates) {
  struct Case {
    const char* label;
    std::function<void(Placed&)> arrange;
    bool hurt;
  };
  // In the second case a newly spawned character takes the place of the relocated one, so the
  // damage falls on one that has never been placed.
  const Case cases[] = {
      {"placed", [](Placed&) {}, true},
      {"before the first relocation",
       [](Placed& p) { p.player = p.cw.Spawn(); }, false},
      {"exploding", [](Placed&) { Raise("Explode"); }, false},
      {"just after the explosion", [](Placed& p) {
         Raise("Explode");
         p.cw.Seconds(0.2f);  // explosionTime 0.1 s
       }, true},
      {"reviving", [](Placed& p) {
         // The character must die before Alive can revive it. Two frames later it has its life
         // back but cannot be hurt yet.
         p.player->DoDamage();
         Raise("Alive");
         p.cw.Frames(2);
       }, false},
      // The zombies chase on until the stage is rebuilt.
      {"after the goal", [](Placed& p) {
         Raise("PlayerOnGoal");
         p.cw.Seconds(0.5f);
       }, false},
      {"after the goal, reached while exploding", [](Placed& p) {
         Raise("Explode");
         // The blast is over well within the 0.5 s below, and its end must not cancel the
         // protection that the goal gave.
         Raise("PlayerOnGoal");
         p.cw.Seconds(0.5f);
       }, false},
  };
  for (const Case& c : cases) {
    Placed p;
    ASSERT_NE(p.player, nullptr);
    c.arrange(p);
    // Clears after arranging, because the reviving case has already raised one PlayerDead of its
    // own.
    p.cw.events().Clear();
    p.player->DoDamage();
    // Compares both ways: life has to run out where a hit counts and has to remain where it does
    // not.
    EXPECT_EQ(p.player->life <= 0, c.hurt) << c.label;
    EXPECT_EQ(p.cw.events().Count("PlayerDead"), c.hurt ? 1 : 0) << c.label;
    if (c.hurt) {
      EXPECT_FALSE(p.Body().activeSelf()) << c.label;
    }
  }
}

// The revival runs in steps: life returns with the event, the body shows after one frame,
// ExplodeAlive follows in the next, and the blast starts after that.
TEST(PlayerTest, TheReviveChainShowsTheBodyAndExplodesAroundIt) {
  Placed p;
  p.player->DoDamage();
  ASSERT_FALSE(p.Body().activeSelf());
  Raise("Alive");
  EXPECT_EQ(p.player->life, 1);
  p.cw.Frames(1);
  EXPECT_TRUE(p.Body().activeSelf());
  p.cw.Frames(1);
  EXPECT_EQ(p.cw.events().Count("ExplodeAlive"), 1);
  p.cw.Frames(2);  // the explosion itself, one physics step later
  EXPECT_TRUE(p.player->girar);
  // Longer than the 0.1 s of the blast, whose end clears girar and the invulnerability together.
  p.cw.Seconds(0.2f);
  EXPECT_FALSE(p.player->girar);
  EXPECT_FALSE(p.player->invencible);
}

// The player counts engaged aimers in weapons, and each WeaponEnd takes one off. From 2 the first
// report leaves 1 and nothing moves; the second leaves 0 and lowers the arms.
TEST(PlayerTest, OnlyTheLastAimerComingToRestLowersTheArms) {
  Placed p;
  Player& pl = *p.player;
  pl.Left->SetWeight(0.3f);
  pl.animator->SetBool("Shooting", true);
  // With the count already at 0 the report brings it to -1, which must not be taken for the last
  // aimer coming to rest.
  pl.weapons = 0;
  Raise("WeaponEnd");  // an aimer resting after a relocation
  EXPECT_EQ(pl.weapons, -1);
  EXPECT_FLOAT_EQ(pl.Left->weight(), 0.3f);
  EXPECT_TRUE(pl.animator->GetBool("Shooting"));

  // Raised arms halfway down jump to the top and then come down in 0.5 s.
  pl.weapons = 2;
  // Marks the arms as raised; once they are fully down the player sets this again.
  pl.inZero = false;
  pl.Left->SetWeight(0.5f);
  pl.Right->SetWeight(0.5f);
  Raise("WeaponEnd");
  EXPECT_FLOAT_EQ(pl.Left->weight(), 0.5f);
  Raise("WeaponEnd");
  EXPECT_FALSE(pl.animator->GetBool("Shooting"));
  EXPECT_FLOAT_EQ(pl.Left->weight(), 1.0f);
  EXPECT_FLOAT_EQ(pl.Right->weight(), 1.0f);
  // Half of the 0.5 s descent, so the weight has gone from 1 to about 0.5; the 0.3 s below pass
  // its end.
  p.cw.Seconds(0.25f);
  EXPECT_NEAR(pl.Right->weight(), 0.5f, 0.05f);
  p.cw.Seconds(0.3f);
  EXPECT_EQ(pl.Right->weight(), 0.0f);
  EXPECT_EQ(pl.Left->weight(), 0.0f);
  EXPECT_TRUE(pl.inZero);
}

TEST(PlayerTest, AimingTurnsTheBodyInTheHorizontalPlaneAtAnyHeight) {
  Placed p(true, {0, 2, 0});
  eng::World& w = p.cw.world();
  auto target = [&](eng::Vec3 at) -> eng::Transform& {
    eng::Entity& e = w.CreateEntity("Zombie");
    e.transform().SetPosition(at);
    return e.transform();
  };
  // The two targets mirror each other across the diagonal x = z, at (6, 4) and (4, 6), so the
  // direction between them is (1, 0, 1). One is above the body and the other below, and neither
  // may tilt it.
  p.player->weapon1->Shoot(target({6, 9, 4}));
  p.player->weapon2->Shoot(target({4, -5, 6}));
  p.cw.Seconds(1);
  const eng::Vec3 f = p.player->playerRotation->forward();
  EXPECT_NEAR(f.y, 0, 1e-5f);
  EXPECT_NEAR(eng::Angle(f, eng::Vec3{1, 0, 1}), 0, 0.5f);
  // While the aimers hold targets the player takes the turning away from the movement, which would
  // otherwise turn the body towards its walk.
  EXPECT_FALSE(p.player->movement->canRotate);
}

TEST(PlayerTest, DebugLinesShowTheWeaponRangeAndEachAimsTarget) {
  // Away from the origin, so a ring drawn around the world's centre would not be counted.
  Placed p(true, {2, 0, 3});
  eng::DebugDraw& lines = eng::DebugDraw::Of(p.cw.world());
  p.cw.Frames(1);
  EXPECT_TRUE(lines.lines().empty()) << "nothing is drawn unless asked for";
  lines.SetEnabled(true);
  eng::Entity& zombie = p.cw.world().CreateEntity("Zombie");
  zombie.transform().SetPosition({2, 0, 9});
  p.player->weapon1->Shoot(zombie.transform());
  p.cw.Frames(1);
  int ring = 0, aims = 0;
  for (const eng::DebugLine& l : lines.lines()) {
    // An aim line is recognised by ending exactly at the zombie and is tested first, so it cannot
    // also count for the ring. A ring segment is one that starts at weaponRange from a point 0.05
    // above the body's feet.
    if (l.b == zombie.transform().position()) {
      ++aims;
    } else if (std::abs(eng::Distance(l.a, eng::Vec3{2, 0.05f, 3}) - p.player->weaponRange) < 1e-3f) {
      ++ring;
    }
  }
  EXPECT_EQ(ring, 64);
  EXPECT_EQ(aims, 1);  // only the aim that has a target
}

TEST(PlayerTest, ABadRelocationLeavesTheCharacterWhereItIs) {
  Placed p(true, {1, 0, 2});
  // Among these are an array, objects that lack a coordinate or hold null, text that is not JSON,
  // and 1e39, which is valid JSON but beyond the largest float, about 3.4e38.
  for (const char* bad : {"", "{}", "[1,2,3]", R"({"x":1,"y":2})", R"({"x":1,"y":2,"z":1e39})",
                          R"({"x":null,"y":0,"z":0})", "nope"}) {
    // A new capture for each payload, so that each has to log exactly one error of its own.
    eng::LogCapture log;
    EventManager::instance().InvokeEvent("RelocatePlayer", bad);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u) << bad;
    EXPECT_EQ(p.player->playerRotation->position(), (eng::Vec3{1, 0, 2})) << bad;
  }
  EXPECT_EQ(p.cw.events().Count("StartHability"), 0);

  // Ending the stage hides the body. A good relocation then moves it and raises StartHability at
  // once, while the body stays hidden until the next frame.
  Raise("EndStage");
  ASSERT_FALSE(p.Body().activeSelf());
  Relocate({5, 0, -3});
  EXPECT_EQ(p.player->playerRotation->position(), (eng::Vec3{5, 0, -3}));
  EXPECT_EQ(p.cw.events().Count("StartHability"), 1);
  EXPECT_FALSE(p.Body().activeSelf());
  p.cw.Frames(1);
  EXPECT_TRUE(p.Body().activeSelf());
}

}  // namespace
}  // namespace game
