// The pets the game ships: each one, next to the player of a small level,
// bites the zombie template the maps use to death and comes back; and the
// game scene makes the pet the save selects.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_controller.h"
#include "game/pets/follow.h"
#include "game/pets/pet_manager.h"
#include "game/player/player.h"
#include "game/progress/dto_game_progress.h"
#include "game/progress/progress_stream.h"
#include "tests/game/pets/pet_world.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::GameRun;
using testing_support::PetWorld;

constexpr int kPets = 5;

std::string PetName(int n) { return "Pets/Pet" + std::to_string(n); }

// Every pet gets a fresh world, so a bite or a death from one round cannot count for the next.
// Bodies and terrain are made by hand, while pet and zombie come from their templates.
TEST(ShippedPetsTest, EachBitesAZombieToDeathAndComesBack) {
  for (int n = 1; n <= kPets; ++n) {
    SCOPED_TRACE(PetName(n));
    PetWorld w;
    GameGlobal::Instance();  // the zombie's size comes from the shared settings
    eng::Entity& ground = w.world().CreateEntity("Ground");
    ground.SetLayer(11);
    // The box is 1 high, so a centre at -0.5 puts its top face at height 0, where player, pet and
    // zombie stand.
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<eng::BoxCollider>().size = {60, 1, 60};
    eng::Entity* pet = eng::Instantiate(eng::TemplateRef(PetName(n)));
    ASSERT_NE(pet, nullptr);
    pet->transform().SetPosition({0, 0, -1});
    Follow* follow = pet->GetComponent<Follow>();
    ASSERT_NE(follow, nullptr);
    // At (5, 0, 7) the zombie is about 8.6 units from the player, so the pet has to leave the
    // player's side to bite and then travel back.
    eng::Entity& zombie = w.SpawnEnemy("Enemies/Zombie", {5, 0, 7});
    auto& controller = *zombie.GetComponent<EnemyController>();
    eng::LogCapture log;
    int frames = 0;
    bool bitten = false;
    const float full = controller.life;
    // Both conditions are needed to stop: the follow state alone could also hold before the hunt
    // starts, and a dead zombie alone would not show the return. The cap of 2400 frames ends the
    // loop for a pet that never manages it, and the checks below then fail.
    while (frames < 60 * 40 && !(controller.life <= 0 && follow->estado == Follow::state::follow)) {
      w.Frames(1);
      ++frames;
      bitten = bitten || controller.life < full;
    }
    EXPECT_TRUE(bitten);
    EXPECT_LE(controller.life, 0) << "after " << frames << " frames";
    EXPECT_EQ(follow->estado, Follow::state::follow);
    // The distance is compared squared, so 1.0 means within one unit of the player's body.
    EXPECT_LE((pet->transform().position() - w.body().position()).sqrMagnitude(), 1.0f);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
  }
}

// Pets bite every zombie the game ships, and the pet list is the five pets.
TEST(ShippedPetsTest, EveryEnemyTakesPetBitesAndTheGameListsEveryPet) {
  // Nothing is instantiated here: the templates are loaded and FindConfigured reads the component
  // as the template sets it up, so the test covers content and needs no frames.
  eng::World world;
  eng::Resources& res = world.Service<eng::Resources>();
  res.SetRoots({std::filesystem::path(ZS_ASSETS_DIR) / "Resources", ZS_GENERATED_DIR});
  res.SetScenesDir(std::filesystem::path(ZS_ASSETS_DIR) / "Scenes");
  res.LoadDataAsset("Data/Layers");
  for (const char* enemy : {"Zombie", "Walker", "Runner", "Brute", "HordeZombie", "Boss"}) {
    const auto t = res.LoadTemplate(std::string("Enemies/") + enemy);
    ASSERT_TRUE(t) << t.error;
    const auto controller = eng::FindConfigured<EnemyController>(*t);
    ASSERT_NE(controller, nullptr) << enemy;
    EXPECT_TRUE(controller->CanBeHitBy("Pet")) << enemy;
  }
  const auto scene = res.LoadSceneTemplate("Game");
  ASSERT_TRUE(scene) << scene.error;
  const auto manager = eng::FindConfigured<PetManager>(*scene);
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->pets.size(), static_cast<size_t>(kPets));
  // The list is zero-based while the names count from 1, so Pet1 must sit at index 0. A reordered
  // list would make a saved number select another pet.
  for (int n = 1; n <= kPets; ++n) EXPECT_EQ(manager->pets[n - 1].name(), PetName(n));
}

// Builds a save text holding only the progress record: a first-run record with the chosen pet, in
// the encoded form the game reads. The flags are left out.
std::string PrefsWithPet(int pet) {
  DTOGameProgress p = DTOGameProgress::FirstRun();
  p.currentPet = pet;
  nlohmann::json prefs;
  prefs["progress"] = EncodeProgress(p);
  return prefs.dump();
}

// Number 4 must give Pet4, so a saved number n stands for entry n - 1 of the manager's list, and 0
// is left free to mean no pet.
TEST(ShippedPetsTest, TheGameMakesTheSavedPetBehindTheCharacter) {
  GameRun run(PrefsWithPet(4));
  ASSERT_TRUE(run.UntilLobby()) << run.startError();
  run.Frames(3);
  Player* player = GameManager::instance->player.get();
  ASSERT_NE(player, nullptr);
  eng::Entity* pet = run.world().Find("Pet4(Clone)");
  ASSERT_NE(pet, nullptr);
  EXPECT_EQ(run.events().Count(ev::kRelocatePet), 1);
  EXPECT_LE((pet->transform().position() - player->playerRotation->position()).sqrMagnitude(), 1.0f);
}

TEST(ShippedPetsTest, WithNoPetSavedTheGameMakesNone) {
  GameRun run(PrefsWithPet(0));
  ASSERT_TRUE(run.UntilLobby()) << run.startError();
  run.Frames(3);
  int pets = 0;
  // Counting Follow components rather than looking up names catches a pet of any template. Each
  // comparison adds 1 or 0 to the sum.
  run.world().ForEachEntity([&](eng::Entity& e) { pets += e.GetComponent<Follow>() != nullptr; });
  EXPECT_EQ(pets, 0);
  EXPECT_EQ(run.events().Count(ev::kRelocatePet), 0);
}

}  // namespace
}  // namespace game
