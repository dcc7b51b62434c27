// A spawner places one of its pool's templates only on ground (layer 11)
// found from 0.75 above it to 0.25 below, and hands it back to the pool when
// it goes.
#include "game/pets/pet_spawner.h"

#include <gtest/gtest.h>

#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "engine/services/object_pool.h"
#include "tests/support/enemy_world.h"

namespace game {
namespace {

using testing_support::EnemyWorld;

// Each case builds its own world, runs one frame and compares whether a pet was made. The placed
// ones go on to check name, pose, pooling and the return to the pool.
TEST(PetSpawnerTest, PlacesOneOnlyWhereGroundLiesUnderIt) {
  struct Case {
    float groundTop;  // height of the ground's top face; the spawner stands at 0
    int layer;
    bool placed;
  };
  // A top at 0.7 or -0.2 is still inside the reach, while -0.3 and 0.8 are just outside it. The
  // last case has ground at the right height but on layer 10, so only the layer can refuse it.
  const Case cases[] = {
      {0, 11, true},  {0.7f, 11, true},  {-0.2f, 11, true}, {-0.3f, 11, false},
      {0.8f, 11, false}, {0, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.groundTop << " layer " << c.layer);
    EnemyWorld w;
    eng::Entity& ground = w.world().CreateEntity("Ground");
    ground.SetLayer(c.layer);
    // The box is 0.1 high and centred on its entity, so lowering the centre by half of that puts
    // the top face at groundTop.
    ground.transform().SetPosition({0, c.groundTop - 0.05f, 0});
    ground.AddComponent<eng::BoxCollider>().size = {10, 0.1f, 10};
    eng::Entity& e = w.world().CreateEntity("Spawner");
    e.transform().SetPosition({2, 0, 3});
    // A yaw of 90 degrees turns forward from +z to +x, which is why the pet's forward.x is
    // expected near 1: it takes the spawner's rotation as well as its position.
    e.transform().SetRotation(eng::Quat::Euler(0, 90, 0));
    auto& spawner = e.AddComponent<PetSpawner>();
    spawner.prefabsPool = {"Pets/Pet1", "Pets/Pet3"};
    w.Frames(1);
    ASSERT_EQ(static_cast<bool>(spawner.pet), c.placed);
    if (!c.placed) continue;
    eng::Entity& pet = *spawner.pet;
    EXPECT_TRUE(pet.name() == "Pet1(Clone)" || pet.name() == "Pet3(Clone)") << pet.name();
    EXPECT_EQ(pet.transform().position(), (eng::Vec3{2, 0, 3}));
    EXPECT_NEAR(pet.transform().forward().x, 1, 1e-5f);
    eng::ObjectPool& pool = w.world().Service<eng::ObjectPool>();
    EXPECT_TRUE(pool.IsPooled(pet));
    w.world().Destroy(e);
    w.Frames(1);
    EXPECT_FALSE(pet.activeSelf()) << "back in the pool";
  }
}

TEST(PetSpawnerTest, EveryTemplateOfThePoolIsDrawn) {
  bool drawn[2] = {false, false};
  // The seeds are fixed, so the outcome repeats from run to run. With an even, independent draw,
  // 16 worlds would miss one of two templates about once in 32768 sets of seeds.
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    EnemyWorld w(seed);
    eng::Entity& ground = w.world().CreateEntity("Ground");
    ground.SetLayer(11);
    ground.AddComponent<eng::BoxCollider>().size = {4, 0.2f, 4};
    auto& spawner = w.world().CreateEntity("Spawner").AddComponent<PetSpawner>();
    spawner.prefabsPool = {"Pets/Pet1", "Pets/Pet2"};
    w.Frames(1);
    ASSERT_TRUE(spawner.pet);
    drawn[spawner.pet->name() == "Pet2(Clone)" ? 1 : 0] = true;
  }
  EXPECT_TRUE(drawn[0] && drawn[1]);
}

}  // namespace
}  // namespace game
