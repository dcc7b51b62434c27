/*
 * Fires bullets from JSON templates written into a temporary folder, and checks how long they fly,
 * what they do to what stands ahead, and how faulty templates are refused. Range adds that folder
 * to an enemy world as a resource root, so WriteBolt has to write a template before Fire spawns it
 * or Resources loads it. The hit cases share one test body, which reads its setup and its expected
 * results from a table.
 */
#include "game/weapons/bullet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/services/object_pool.h"
#include "game/weapons/collision_target.h"
#include "tests/support/enemy_world.h"

namespace game {
namespace {

using testing_support::EnemyWorld;
using testing_support::TempDir;

// A bullet template of the test's own, written below `dir`.
void WriteBolt(const TempDir& dir, const std::string& name, const std::string& bullet) {
  // Does nothing when the folder is there already, so one test can write several templates.
  std::filesystem::create_directories(dir.path() / "Test");
  // The stream is a temporary: it is closed at the end of this statement, so the file is complete
  // before anything loads it.
  std::ofstream(dir.path() / "Test" / (name + ".json"))
      << R"({"name": ")" << name << R"(", "components": [{"type": "Bullet", )" << bullet << "}]}";
}

struct Range {
  EnemyWorld w;
  TempDir dir;
  Range() { w.AddResourceRoot(dir.path()); }

  eng::Entity& Fire(const std::string& name, eng::Vec3 from = {0, 1, 0}) {
    return *w.world().Service<eng::ObjectPool>().Spawn(eng::TemplateRef("Test/" + name), from,
                                                        eng::Quat::identity());
  }
};

TEST(BulletTest, FliesItsLifeAndGoesBackToThePool) {
  Range r;
  WriteBolt(r.dir, "Bolt", R"("timeToLive": 2, "speed": 10, "target": "Enemy", "id": "Bullet")");
  eng::Entity& bolt = r.Fire("Bolt");
  // At 60 frames a second 117 frames are 1.95 s and six more make 2.05 s, so the two checks
  // bracket the 2 s of life.
  r.w.Frames(117);
  EXPECT_TRUE(bolt.activeSelf());
  r.w.Frames(6);
  EXPECT_FALSE(bolt.activeSelf()) << "2 s of flight";
  EXPECT_NEAR(bolt.transform().position().z, 20, 0.2f) << "at 10 units a second";
  EXPECT_EQ(r.w.world().Service<eng::ObjectPool>().CountInactive(eng::TemplateRef("Test/Bolt")), 1);
  // Taken again, it has its whole life again.
  eng::Entity& again = r.Fire("Bolt");
  // Must hold before the next check: only if the pool handed out the same entity does `bolt` show
  // the state of the second flight.
  ASSERT_EQ(&again, &bolt);
  EXPECT_FLOAT_EQ(bolt.GetComponent<Bullet>()->currentTime, 2);
}

// What a bullet does to what it meets on its way along +z.
struct HitCase {
  const char* label;
  // Pasted as it is into the template's JSON object, after the life and speed that all cases
  // share.
  const char* bullet;      // the Bullet fields
  // "walker" spawns a real enemy; another name makes a plain box, on layer 9 for "bare" and on
  // layer 10 otherwise.
  const char* struck;      // what stands 5 units ahead
  float damagePerReport;
  int reports;             // onCollision calls; -1: more than one
  bool spent;              // back in the pool within the flight
};

const HitCase kHits[] = {
    {"TaggedTargetTakesTheHit", R"("target": "Enemy", "id": "Bullet", "value": 2)", "walker", 2, 1, true},
    {"PiercingHitsAgainWhileAhead", R"("target": "Enemy", "id": "Bullet", "piercing": true)", "walker", 1, -1, false},
    {"OtherTagIsSpentSilently", R"("target": "Ghost", "id": "Bullet", "value": 2)", "walker", 0, 0, true},
    {"UntaggedEnemyLayerSpendsIt", R"("target": "Enemy", "id": "Bullet", "piercing": true)", "bare", 0, 0, true},
    {"OtherLayersAreFlownThrough", R"("target": "Enemy", "id": "Bullet")", "wall", 0, 0, false},
};

class BulletHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(BulletHitTest, ProbesTheEnemyLayerAhead) {
  const HitCase& c = GetParam();
  Range r;
  // The life of 1.2 s is about 72 frames, more than the 60 watched below, so a bolt that vanishes
  // in the loop has been spent and has not just expired.
  WriteBolt(r.dir, "Bolt", std::string(R"("timeToLive": 1.2, "speed": 5, )") + c.bullet);
  EnemyController* zombie = nullptr;
  const std::string struck = c.struck;
  if (struck == "walker") {
    eng::Entity& z = r.w.SpawnEnemy("Enemies/Walker", {0, 0, 5});
    zombie = z.GetComponent<EnemyController>();
    // Enough life to outlast the repeated piercing hits, so the life lost stays equal to damage
    // times reports.
    zombie->MaxLife = zombie->life = 100;
  } else {
    eng::Entity& e = r.w.world().CreateEntity(struck);
    e.transform().SetPosition({0, 1, 5});
    e.SetLayer(struck == "bare" ? 9 : 10);
    e.AddComponent<eng::BoxCollider>();
  }
  r.w.StartStage();
  eng::Entity& bolt = r.Fire("Bolt", {0, 1, 2.9f});
  int reports = 0;
  // Added before the first frame runs, so no report is missed.
  bolt.GetComponent<Bullet>()->onCollision.AddListener([&](std::string id, float, eng::Vec3) {
    EXPECT_EQ(id, "Bullet");
    ++reports;
  });
  bool spentEarly = false;
  for (int frame = 0; frame < 60; ++frame) {
    r.w.Frames(1);
    if (!bolt.activeSelf()) {
      spentEarly = frame < 50;
      break;
    }
  }
  EXPECT_EQ(spentEarly, c.spent);
  // A piercing bullet strikes again every physics step while the zombie is
  // within 1.5 units ahead of it.
  if (c.reports < 0)
    EXPECT_GT(reports, 1);
  else
    EXPECT_EQ(reports, c.reports);
  // Also proves the silent case: with no reports the walker must still have its full 100.
  if (zombie) {
    EXPECT_FLOAT_EQ(100 - zombie->life, c.damagePerReport * static_cast<float>(reports));
  }
}

// The label ends the test's name, so each must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, BulletHitTest, ::testing::ValuesIn(kHits),
                         [](const auto& param) { return std::string(param.param.label); });

TEST(BulletTest, ContentThatCouldNeverHitIsRefusedAtLoad) {
  Range r;
  // Each template is wrong in one field only, so the expected message does not depend on the order
  // in which fields are checked.
  struct Bad {
    const char* name;
    const char* bullet;
    const char* error;  // after "<file>: <name>: "
  } cases[] = {
      {"NoId", R"("target": "Enemy")", "Bullet.id: missing; this field is required"},
      {"EmptyTarget", R"("target": "", "id": "Bullet")", "Bullet.target: required, may not be none"},
      {"NegativeDamage", R"("target": "Enemy", "id": "Bullet", "value": -3)",
       "Bullet.value: damage must be 0 or more, got -3"},
      {"NoLife", R"("target": "Enemy", "id": "Bullet", "timeToLive": 0)",
       "Bullet.timeToLive: must be above 0, got 0"},
  };
  eng::LogCapture log;
  for (const Bad& b : cases) {
    WriteBolt(r.dir, b.name, b.bullet);
    const auto t = r.w.world().Service<eng::Resources>().LoadTemplate(std::string("Test/") + b.name);
    EXPECT_FALSE(t);
    EXPECT_EQ(t.error, (r.dir.path() / "Test" / (std::string(b.name) + ".json")).string() + ": " +
                           b.name + ": " + b.error);
  }
}

}  // namespace
}  // namespace game
