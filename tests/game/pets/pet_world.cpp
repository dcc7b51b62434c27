/*
 * Builds the stage in which the pet tests run: a game manager, a player at the origin and, on
 * request, pets and zombies put together in code instead of loaded from templates. The constructor
 * leaves the stage running, so pets and zombies are added afterwards and act once frames are run.
 * The manager is reached through a global pointer, so only one such world can be in use at a time.
 */
#include "tests/game/pets/pet_world.h"

#include "engine/core/entity.h"
#include "engine/physics/collider.h"

namespace testing_support {

PetWorld::PetWorld() {
  // Comes before the player is added, because the player registers itself with the manager.
  game::GameManager::instance = &manager_;
  player_ = &AddPlayer({0, 0, 0}, /*invencible=*/true);  // registers itself as the game's player
  manager_.inStage = true;
  StartStage();
}

// The manager is a member of this object, so the global pointer must not outlive it.
PetWorld::~PetWorld() { game::GameManager::instance = nullptr; }

game::Follow& PetWorld::AddPet(eng::Vec3 at) {
  eng::Entity& e = world().CreateEntity("Pet");
  e.transform().SetPosition(at);
  auto& rb = e.AddComponent<eng::Rigidbody>();
  rb.useGravity = false;
  // With no gravity and a frozen height, the pet needs no floor and moves only in the plane.
  // Physics cannot turn it either.
  rb.constraints = eng::kFreezePositionY | eng::kFreezeRotation;
  auto& shape = e.AddComponent<eng::SphereCollider>();
  shape.radius = 0.3f;
  shape.center = {0, 0.38f, 0};
  auto& anim = e.AddComponent<eng::Animator>();
  anim.parameters = {{"InputY", eng::Animator::ParameterType::Float},
                     {"Walk", eng::Animator::ParameterType::Trigger},
                     {"Attack", eng::Animator::ParameterType::Trigger},
                     {"Run", eng::Animator::ParameterType::Trigger},
                     {"Idle", eng::Animator::ParameterType::Trigger}};
  auto& pet = e.AddComponent<game::Follow>();
  pet.rb = &rb;
  pet.normal.speed = 6;
  pet.high.speed = 9;
  pet.rtf = 0.2f;
  pet.biteHeight = 0.5f;
  return pet;
}

game::EnemyController& PetWorld::AddZombie(eng::Vec3 at, float life) {
  game::EnemyData& data = AddEnemy(at, life);
  eng::Entity& e = data.entity();
  e.SetLayer(9);
  auto& shape = e.AddComponent<eng::CapsuleCollider>();
  shape.radius = 0.4f;
  shape.height = 2.4f;
  // Half the height, so the capsule's lower end rests at the zombie's position.
  shape.center = {0, 1.2f, 0};
  game::EnemyController& controller = Controller(data);
  controller.canHit = {"Pet"};
  controller.coll = &shape;
  return controller;
}

// Reading also clears the triggers, so each call reports what was fired since the last one. Names
// come in the fixed order of the list below, not in the order of firing.
std::string PetWorld::FiredTriggers(game::Follow& pet) {
  std::string fired;
  eng::Animator* anim = pet.anim.get();
  if (!anim) return fired;
  for (const char* name : {"Walk", "Attack", "Run", "Idle"})
    for (eng::Animator::Parameter& p : anim->parameters)
      if (p.name == name && p.value != 0) {
        fired += fired.empty() ? name : std::string(" ") + name;
        p.value = 0;
      }
  return fired;
}

}  // namespace testing_support
