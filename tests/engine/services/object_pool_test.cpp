/*
 * Checks that the pool hands out copies of a template, takes them back asleep and reuses them.
 * Spawn wakes a waiting copy or makes a new one, Despawn returns it, and CountInactive tells how
 * many are waiting. The journal of component callbacks shows whether a copy was created or only
 * woken again. Destruction goes through the World and is completed by FlushDestroyed, so tests
 * flush before they look at the result.
 */
#include "engine/services/object_pool.h"

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "tests/engine/assets/asset_dir.h"
#include "tests/engine/assets/test_components.h"

namespace eng::testing {
namespace {

class ObjectPoolTest : public ::testing::Test {
 protected:
  // The journal is shared between tests, so it is emptied first. In the template, Head's buddy
  // refers to the Probe of the root, which lets a test check where references of a copy lead.
  void SetUp() override {
    Journal().clear();
    world.Service<Resources>().SetRoots({dir.resources()});
    dir.Write("Enemies/Zombie.json", R"({"name": "Zombie", "components": [{"type": "Probe"}],
        "children": [{"name": "Head", "components": [{"type": "Probe", "buddy": "."}]}]})");
  }
  ObjectPool& pool() { return world.Service<ObjectPool>(); }

  // Declared before world and therefore destroyed after it, so the files outlast the World that
  // reads them.
  AssetDir dir;
  World world;
  const TemplateRef zombie{"@Enemies/Zombie"};
};

TEST_F(ObjectPoolTest, PreloadedCopiesSleepUntilSpawnedAndAreReused) {
  pool().Preload(zombie, 2);
  EXPECT_EQ(pool().CountInactive(zombie), 2);
  EXPECT_TRUE(Journal().empty());  // no creation callbacks for a copy never used

  Entity* a = pool().Spawn(zombie, Vec3{1, 0, 5}, Quat::Euler(0, 90, 0));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "Zombie(Clone)");
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->scene(), &world.persistentScene());
  EXPECT_EQ(a->transform().position(), (Vec3{1, 0, 5}));
  EXPECT_EQ(pool().CountInactive(zombie), 1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Zombie(Clone)", "OnEnable Zombie(Clone)",
                                                 "Awake Zombie(Clone)/Head",
                                                 "OnEnable Zombie(Clone)/Head"}));
  // References of a pooled copy point inside that copy.
  EXPECT_EQ(a->transform().Find("Head")->entity().GetComponent<Probe>()->buddy.get(),
            a->GetComponent<Probe>());

  pool().Despawn(*a);
  // If the second call counted, the same copy would be waiting twice and could be handed to two
  // users.
  pool().Despawn(*a);  // twice is once
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(pool().CountInactive(zombie), 2);

  Journal().clear();
  Entity* again = pool().Spawn(zombie, Vec3{}, Quat::identity());
  EXPECT_EQ(again, a);  // the most recently returned copy comes back first
  // A reused copy was awakened on its first spawn, so only OnEnable runs again.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"OnEnable Zombie(Clone)", "OnEnable Zombie(Clone)/Head"}));
  // Two copies were waiting: a took one, b takes the other, and c finds none left.
  Entity* b = pool().Spawn(zombie, Vec3{}, Quat::identity());
  Entity* c = pool().Spawn(zombie, Vec3{}, Quat::identity());  // pool empty: a new copy
  ASSERT_TRUE(b && c);
  EXPECT_NE(b, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(pool().CountInactive(zombie), 0);
  EXPECT_TRUE(pool().IsPooled(*c));
}

TEST_F(ObjectPoolTest, CopiesOutliveParentsAndScenesAndStaleOnesAreSkipped) {
  Entity& holder = world.CreateEntity("Holder");
  Entity* e = pool().Spawn(zombie, Vec3{2, 0, 0}, Quat::identity(), &holder.transform());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->transform().parent(), &holder.transform());
  // Returning the copy must also detach it from its parent, or it would die with the holder below.
  pool().Despawn(*e);
  world.Destroy(holder);
  world.FlushDestroyed();
  ASSERT_EQ(pool().CountInactive(zombie), 1);
  EXPECT_EQ(pool().Spawn(zombie, Vec3{}, Quat::identity()), e);

  // A copy someone destroyed is never handed out.
  pool().Despawn(*e);
  world.Destroy(*e);
  world.FlushDestroyed();
  EXPECT_EQ(pool().CountInactive(zombie), 0);
  // Not compared with e, which no longer points to a living entity and whose address may be used
  // again.
  Entity* fresh = pool().Spawn(zombie, Vec3{}, Quat::identity());
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->activeInHierarchy());
}

TEST_F(ObjectPoolTest, DespawningAnEntityNotFromThePoolDestroysItQuietly) {
  Entity& other = world.CreateEntity("Other");
  // Taken before Despawn, because the plain reference is dead after the flush while a Ref can
  // still be asked.
  const Ref<Entity> ref(other);
  LogCapture log;
  pool().Despawn(other);
  world.FlushDestroyed();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(log.lines().empty());

  // A broken template spawns nothing and says so once.
  dir.Write("Enemies/Broken.json", R"({"components": [{"type": "Nope"}]})");
  EXPECT_EQ(pool().Spawn(TemplateRef("Enemies/Broken"), Vec3{}, Quat::identity()), nullptr);
  pool().Preload(TemplateRef("Enemies/Broken"), 3);
  // Spawn and Preload both met the broken template, yet together they log one error.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(ObjectPoolTest, CopiesDestroyedElsewhereAreForgotten) {
  // Copies made by the pool and then destroyed by someone else must not keep
  // the pool's bookkeeping growing with every copy ever made.
  for (int i = 0; i < 500; ++i) {
    Entity* e = pool().Spawn(zombie, Vec3{}, Quat::identity());
    ASSERT_NE(e, nullptr);
    world.Destroy(*e);
    world.FlushDestroyed();
  }
  // The bound is loose on purpose: dead copies may linger for a while, but their number must not
  // follow the 500 spawns.
  EXPECT_LT(pool().trackedCopies(), 100u);
}

}  // namespace
}  // namespace eng::testing
