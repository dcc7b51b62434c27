// The charged blast on a hand-built ability: how the ring charges, when the
// blast may go off, what it does to the enemies it reaches, the ring of
// objects it leaves and the selection of the current ability.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/entity.h"
#include "engine/particles/particle_system.h"
#include "game/core/event_manager.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"
#include "tests/game/abilities/blast_world.h"

namespace game {
namespace {

using testing_support::BlastWorld;
using testing_support::EnemyWorld;
using testing_support::TempDir;

constexpr float kFrame = BlastWorld::kFrame;

// Raises the kill event alone, so a test can charge the ring without any enemy in its world.
void EnemyDies() { EventManager::instance().InvokeEvent("EnemyDie", "e_999"); }

// The target starts at 0.25, gains 0.1 for each started second and 0.3 for each kill, and stops at
// 4.5. The shown size follows it over the frames.
TEST(HabilityCharge, GrowsOnePerStartedSecondAndPerKillBetweenMinAndMax) {
  BlastWorld w;
  HabilityGlobal& a = w.ability();
  EXPECT_FLOAT_EQ(a.currentScale, 0.25f);
  w.Raise("InitStage");
  w.Frames(1);
  EXPECT_FLOAT_EQ(a.target, 0.35f) << "the first charging frame starts the first second";
  // With the frame above this makes 45 frames, still inside the first second, so the target must
  // not have moved.
  w.Frames(44);  // 0.75 s
  EXPECT_FLOAT_EQ(a.target, 0.35f);
  float shown = a.currentScale;
  for (int i = 0; i < 30; ++i) {  // to 1.25 s: the second second starts
    w.Frames(1);
    // The shown size may only grow here, and it must not overshoot the target.
    EXPECT_GE(a.currentScale, shown);
    EXPECT_LE(a.currentScale, a.target);
    shown = a.currentScale;
  }
  EXPECT_NEAR(a.target, 0.45f, 1e-5f);
  EXPECT_GT(a.currentScale, 0.25f);
  // The ring and the radius follow the shown size (reference x scale 2).
  EXPECT_FLOAT_EQ(a.toScale->localScale().x, a.currentScale);
  EXPECT_FLOAT_EQ(a.toScale->localScale().y, a.currentScale);
  EXPECT_FLOAT_EQ(a.radius, a.currentScale);

  // 0.45 + 3 × 0.3 = 1.35, applied by the event itself, as no frame runs in between.
  for (int i = 0; i < 3; ++i) EnemyDies();
  EXPECT_NEAR(a.target, 1.35f, 1e-5f);
  // Twenty more kills would add 6 and give 7.35, so this reaches the upper limit.
  for (int i = 0; i < 20; ++i) EnemyDies();
  EXPECT_FLOAT_EQ(a.target, 4.5f);
  const float charged = a.timmer;
  // 1.5 s more would start at least one new second if charging time still ran.
  w.Frames(90);
  EXPECT_FLOAT_EQ(a.target, 4.5f);
  EXPECT_FLOAT_EQ(a.timmer, charged) << "charging time stands still at the largest size";
  EXPECT_GT(a.currentScale, 1.0f);
  EXPECT_LE(a.currentScale, 4.5f);
}

TEST(HabilityBlast, ReleaseRightAfterAResetFiresAtTheSmallestRadius) {
  BlastWorld w;
  w.ability().canDamage = true;
  w.ability().damageRadius = 1;
  EnemyData& inside = w.AddEnemy({0.2f, 0, 0});
  EnemyData& outside = w.AddEnemy({0, 0, 0.3f});
  w.Raise("InitStage");
  w.Frames(40);
  EXPECT_GT(w.ability().radius, 0.25f);
  // No frame runs between these two events, so the blast has to use the radius of the reset and
  // not the larger one checked just above.
  w.Raise("StartHability");
  w.Raise("Explode");
  // Reference scale 2 × smallest size 0.25 × 0.5 = 0.25, which falls between the enemies at 0.2
  // and 0.3.
  EXPECT_FLOAT_EQ(w.ability().radius, 2 * 0.25f * 0.5f);
  ASSERT_TRUE(w.UntilExplodeEnd());
  // Only zero or above zero matters here, so the result does not depend on the damage passed in.
  EXPECT_GT(BlastWorld::Hits(inside, 5), 0);
  EXPECT_EQ(BlastWorld::Hits(outside, 5), 0);
}

struct BlastCase {
  const char* label;
  bool damage, freeze, stun, paralyze;
  // A share of the blast radius: at 4.5, 0.5 damages up to 2.25 and so only the enemy at 1, while
  // 0.75 damages up to 3.375 and so also the one at 2.5.
  float damageRadius;
  // Which of the enemies at 1, 2.5 and 4 units are damaged (the wave reaches
  // all three at full size, 4.5; the one at 5 is never touched).
  bool damaged[3];
};

// Each state is tried without damage, then all together. In the last row the enemy at 4 lies
// outside the damage range but must still be frozen, stunned and paralysed.
const BlastCase kBlasts[] = {
    {"DamageOverTheWholeWave", true, false, false, false, 1, {true, true, true}},
    {"DamageInTheInnerHalf", true, false, false, false, 0.5f, {true, false, false}},
    {"Freeze", false, true, false, false, 1, {false, false, false}},
    {"Stun", false, false, true, false, 1, {false, false, false}},
    {"Paralyse", false, false, false, true, 1, {false, false, false}},
    {"Everything", true, true, true, true, 0.75f, {true, true, false}},
};

class HabilityBlastCases : public ::testing::TestWithParam<BlastCase> {};

TEST_P(HabilityBlastCases, ReachExactlyTheEnemiesInsideAndEndWithExplodeEnd) {
  const BlastCase& c = GetParam();
  BlastWorld w;
  HabilityGlobal& a = w.ability();
  a.canDamage = c.damage;
  a.damageRadius = c.damageRadius;
  a.canFreeze = c.freeze;
  a.freezeTime = 3;
  a.canStun = c.stun;
  a.stunTime = 2;
  a.canParalyze = c.paralyze;
  a.paralyzeTime = 4;
  const float at[] = {1, 2.5f, 4};
  std::vector<EnemyData*> reached;
  // Each enemy stands one radian further round. Sine and cosine of the same angle keep its
  // distance at exactly at[i], so the blast is tried in several directions.
  for (int i = 0; i < 3; ++i)
    reached.push_back(&w.AddEnemy({at[i] * std::sin(1.0f + i), 0, at[i] * std::cos(1.0f + i)}));
  // At 5 units this one is just beyond the full radius of 4.5. The next is well inside, but does
  // not accept "Hability" damage.
  EnemyData& away = w.AddEnemy({0, 0, -5});
  EnemyData& immune = w.AddEnemy({-1, 0, 0}, false);
  w.Raise("InitStage");
  // Brings the ring to full size at once, without waiting for it to charge.
  w.Raise("Alive");
  EXPECT_FLOAT_EQ(a.radius, 4.5f);
  w.Raise("Explode");
  EXPECT_FALSE(w.charge().activeSelf());
  EXPECT_TRUE(w.effect().activeSelf());
  const float fired = w.world().time().time;
  ASSERT_TRUE(w.UntilExplodeEnd());
  // The burst emits for 0.2 s and its particles live 0.3 s, so the end is due 0.5 s after the
  // release, give or take two frames.
  EXPECT_NEAR(w.events().Last("ExplodeEnd")->time - fired, 0.5f, 2 * kFrame);
  EXPECT_EQ(w.events().Count("ExplodeEnd"), 1);

  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("the enemy at " + std::to_string(at[i]));
    EnemyData::Data& d = reached[static_cast<size_t>(i)]->data;
    EXPECT_EQ(BlastWorld::Hits(*reached[static_cast<size_t>(i)], a.damage) > 0, c.damaged[i]);
    EXPECT_EQ(d.freeze, c.freeze);
    EXPECT_EQ(d.stun, c.stun);
    EXPECT_EQ(d.paralyzed, c.paralyze);
    // This limit and the two below lie half a second, the length of the blast, under the times set
    // above, which leaves room for a state to run down before it is read.
    if (c.freeze) {
      EXPECT_GT(d.freezeTime, 2.5f);
    }
    if (c.stun) {
      EXPECT_GT(d.stunTime, 1.5f);
    }
    if (c.paralyze) {
      EXPECT_GT(d.paralyzedTime, 3.5f);
    }
    // Damage alone must not stop an enemy's movement; any of the three states must.
    const bool state = c.freeze || c.stun || c.paralyze;
    EXPECT_EQ(EnemyWorld::Movement(*reached[static_cast<size_t>(i)])->stops > 0, state);
  }
  // An enemy near the centre is inside the wave for more of its passes.
  if (c.damaged[1]) {
    EXPECT_GT(BlastWorld::Hits(*reached[0], a.damage), BlastWorld::Hits(*reached[1], a.damage));
  }
  EXPECT_EQ(BlastWorld::Hits(away, a.damage), 0);
  EXPECT_FALSE(away.data.freeze || away.data.stun || away.data.paralyzed);
  EXPECT_EQ(EnemyWorld::Movement(away)->stops, 0);
  EXPECT_EQ(BlastWorld::Hits(immune, a.damage), 0) << "it does not take \"Hability\" damage";
  // Refusing the damage type does not protect from states: this enemy stands 1 unit away and is
  // frozen like the others.
  EXPECT_EQ(immune.data.freeze, c.freeze);

  // Charging starts again from the smallest size, with the charging look back.
  EXPECT_TRUE(w.manager().process);
  EXPECT_FLOAT_EQ(a.currentScale, a.MinSize);
  EXPECT_TRUE(w.charge().activeSelf());
  EXPECT_FALSE(w.effect().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Table, HabilityBlastCases, ::testing::ValuesIn(kBlasts),
                         [](const auto& p) { return std::string(p.param.label); });

struct Gate {
  const char* label;
  std::vector<const char*> before;  // events raised before "Explode"
};

// The first row never opens the stage; the others open it and then close it again with one event
// each.
const Gate kClosedGates[] = {
    {"BeforeTheStage", {}},
    {"AfterPlayerOnGoal", {"InitStage", "PlayerOnGoal"}},
    {"AfterEndStage", {"InitStage", "EndStage"}},
    {"AfterPlayerDead", {"InitStage", "PlayerDead"}},
};

class HabilityClosed : public ::testing::TestWithParam<Gate> {};

// The enemy at 0.1 is inside even the smallest radius, 0.25, so a missing hit can only mean that
// no blast went off.
TEST_P(HabilityClosed, ExplodeDoesNothing) {
  BlastWorld w;
  w.ability().canDamage = true;
  w.ability().damageRadius = 1;
  // "EndStage" gives the stage's enemies back, so the enemy is watched by handle.
  const eng::Ref<EnemyData> enemy = &w.AddEnemy({0.1f, 0, 0});
  for (const char* e : GetParam().before) w.Raise(e);
  w.Frames(5);
  w.Raise("Explode");
  EXPECT_FALSE(w.effect().activeSelf());
  // One second is twice the length of a blast, so one that started late would still be noticed.
  EXPECT_FALSE(w.UntilExplodeEnd(1));
  // The handle is empty once the enemy has been given back, and then there is no life left to
  // check.
  if (EnemyData* d = enemy.get()) {
    EXPECT_EQ(BlastWorld::Hits(*d, 5), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, HabilityClosed, ::testing::ValuesIn(kClosedGates),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(HabilityBlast, ASecondReleaseDuringABlastDoesNothing) {
  BlastWorld w;
  w.Raise("InitStage");
  w.Raise("Explode");
  // Five frames are well within the 0.5 s blast, so the second release comes while the first is
  // still running.
  w.Frames(5);
  w.Raise("Explode");
  ASSERT_TRUE(w.UntilExplodeEnd());
  // Another second gives a wrongly accepted second blast the time to end and be counted.
  w.Frames(60);
  EXPECT_EQ(w.events().Count("ExplodeEnd"), 1);
}

TEST(HabilityBlast, AKillDuringABlastRaisesTheTargetUntilExplodeEndResetsIt) {
  BlastWorld w;
  HabilityGlobal& a = w.ability();
  w.Raise("InitStage");
  w.Raise("Explode");
  w.Frames(3);
  EnemyDies();
  EnemyDies();
  // 0.25 + 2 × 0.3 = 0.85 exactly: the kills count, but the frames spent in the blast add no 0.1
  // for a started second.
  EXPECT_NEAR(a.target, 0.85f, 1e-5f);
  ASSERT_TRUE(w.UntilExplodeEnd());
  EXPECT_FLOAT_EQ(a.target, a.MinSize);
  EXPECT_FLOAT_EQ(a.currentScale, a.MinSize);
  EXPECT_FLOAT_EQ(a.timmer, 0);
}

// Ten frames of charging bring the target only to 0.35, so a hit at 4.4 shows that the blast took
// the full 4.5, and the miss at 4.6 that it went no further. "PlayerDead" closes the way for
// "Explode", yet "ExplodeAlive" must still get through.
TEST(HabilityBlast, AfterAContinueItGoesOffOnceAtFullSize) {
  BlastWorld w;
  w.ability().canDamage = true;
  w.ability().damageRadius = 1;
  EnemyData& reached = w.AddEnemy({0, 0, 4.4f});
  EnemyData& beyond = w.AddEnemy({0, 0, 4.6f});
  w.Raise("InitStage");
  w.Frames(10);
  w.Raise("PlayerDead");
  w.Raise("ExplodeAlive");
  EXPECT_FALSE(w.effect().activeSelf()) << "it fires one physics step later";
  ASSERT_TRUE(w.UntilExplodeEnd());
  // Two more seconds would reveal a repeated blast.
  w.Frames(120);
  EXPECT_EQ(w.events().Count("ExplodeEnd"), 1);
  EXPECT_GT(BlastWorld::Hits(reached, 5), 0);
  EXPECT_EQ(BlastWorld::Hits(beyond, 5), 0);
}

// The ring of objects, with a plain object template of the test's own.
class HabilityCircle : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file name is what the reference "Post" below resolves to, once this folder is a resource
    // root.
    std::ofstream(dir.path() / "Post.json") << R"({"components": []})";
    w.enemies().AddResourceRoot(dir.path());
    HabilityGlobal& a = w.ability();
    a.canSpawn = true;
    a.prefabsPool = {eng::TemplateRef("Post")};
    a.timeToDisapear = 1;
    w.Raise("InitStage");
  }
  // A full-size blast (radius 4.5) and its end.
  void Blast() {
    w.Raise("Alive");
    w.Raise("Explode");
    ASSERT_TRUE(w.UntilExplodeEnd());
  }

  // Declared before the world, so it is destroyed after it and the template's folder outlasts
  // everything that may read from it.
  TempDir dir;
  BlastWorld w;
};

TEST_F(HabilityCircle, PlacesWholeDegreeStepsOnTheBlastRadius) {
  w.ability().spawnDistance = 4;  // 2π·4.5 / 4 = 7.07: seven objects, 51° apart
  Blast();
  ASSERT_EQ(w.ability().prefabs.size(), 1u);
  const auto& objects = w.ability().prefabs[0].objects;
  ASSERT_EQ(objects.size(), 7u);
  const eng::Vec3 centre = w.ability().transform().position();
  float first = 0;
  for (size_t i = 0; i < objects.size(); ++i) {
    const eng::Vec3 p = objects[i]->transform().position() - centre;
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), 4.5f, 1e-3f);
    // Degrees measured from +z towards +x, in the range -180 to 180.
    const float angle = std::atan2(p.x, p.z) * 180 / std::numbers::pi_v<float>;
    // Where the ring begins is not fixed, only that it lies within the first step; the other
    // objects are measured from there.
    if (i == 0) {
      first = angle;
      EXPECT_GE(angle, -1e-3f);
      EXPECT_LT(angle, 51.0f);
      continue;
    }
    // The remainder removes whole turns. With a first angle of 10, object 4 stands at 214, which
    // atan2 gives as -146; -146 - 10 - 204 = -360, and that counts as 0.
    EXPECT_NEAR(std::remainder(angle - first - 51.0f * static_cast<float>(i), 360.0f), 0, 1e-2f);
  }
}

TEST_F(HabilityCircle, ASpacingBeyondTheCircumferencePlacesAnEmptyGroup) {
  w.ability().spawnDistance = 30;  // 2π·4.5 = 28.3
  Blast();
  ASSERT_EQ(w.ability().prefabs.size(), 1u);
  // 28.3 / 30 is less than one whole object. The group is still recorded, and has to leave the
  // list like a filled one after its 1 s; 70 frames are about 1.17 s.
  EXPECT_TRUE(w.ability().prefabs[0].objects.empty());
  w.Frames(70);
  EXPECT_TRUE(w.ability().prefabs.empty());
}

TEST_F(HabilityCircle, ObjectsGoAfterTheirTimeOrAtOnceWhenTheAbilityIsHidden) {
  w.ability().spawnDistance = 4;
  Blast();
  // A copy of the handles, because the group itself leaves the list below. A handle tests false
  // once its entity is gone.
  const std::vector<eng::Ref<eng::Entity>> first = w.ability().prefabs.at(0).objects;
  w.Frames(static_cast<int>(0.9f / kFrame));
  for (const auto& o : first) EXPECT_TRUE(o) << "still within timeToDisapear";
  // Together with the wait above this makes about 1.1 s, just past the 1 s set in SetUp.
  w.Frames(static_cast<int>(0.2f / kFrame));
  for (const auto& o : first) EXPECT_FALSE(o);
  EXPECT_TRUE(w.ability().prefabs.empty());

  Blast();
  const std::vector<eng::Ref<eng::Entity>> second = w.ability().prefabs.at(0).objects;
  ASSERT_FALSE(second.empty());
  w.ability().entity().SetActive(false);
  // Hiding the ability empties the list within the call itself; the objects are looked at only
  // after the next frame.
  EXPECT_TRUE(w.ability().prefabs.empty());
  w.Frames(1);
  for (const auto& o : second) EXPECT_FALSE(o);
}

TEST(HabilitySelection, AStoredIndexBeyondTheListShowsNoAbilityAndTouchesNone) {
  BlastWorld w;
  w.ability().canDamage = true;
  w.ability().damageRadius = 1;
  EnemyData& enemy = w.AddEnemy({0.1f, 0, 0});
  // The list holds one ability, so 1 is the first index past its end and -1 lies before its start.
  for (int index : {1, -1}) {
    SCOPED_TRACE(index);
    GameGlobal::Instance().gameProgress->myProgress.currentHability = index;
    // A fresh capture for each index, so exactly one error must come from this one selection.
    eng::LogCapture log;
    w.Raise("UpdateHability");
    EXPECT_FALSE(w.ability().entity().activeSelf());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "currentHability " + std::to_string(index)));
    // Taken anew in each pass, because the loop raises "ExplodeEnd" itself further down and the
    // count is not zero the second time.
    const int ends = w.events().Count("ExplodeEnd");
    // With no ability selected, every one of these events has to pass without effect. The enemy at
    // 0.1 would show even the smallest blast.
    for (const char* e : {"InitStage", "StartHability", "Alive", "Explode", "ExplodeAlive"})
      w.Raise(e);
    EnemyDies();
    w.manager().Relocate();
    w.Frames(60);
    EXPECT_EQ(BlastWorld::Hits(enemy, 5), 0);
    EXPECT_EQ(w.events().Count("ExplodeEnd"), ends);
    for (const char* e : {"PlayerOnGoal", "ExplodeEnd"}) w.Raise(e);
    w.Frames(1);
  }
  // A valid index must bring the same ability back, in its charging look and with no trace of the
  // events raised meanwhile.
  GameGlobal::Instance().gameProgress->myProgress.currentHability = 0;
  w.Raise("UpdateHability");
  EXPECT_TRUE(w.ability().entity().activeSelf());
  EXPECT_TRUE(w.charge().activeSelf());
  EXPECT_FALSE(w.effect().activeSelf());
}

}  // namespace
}  // namespace game
