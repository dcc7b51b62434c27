/*
 * Turns bus events into delayed work on a single pet. ChangePet removes the current pet at once
 * and schedules NewPet, which makes the selected one and raises the pet relocation event;
 * Relocate, registered for that event, then schedules RelocateInternal to do the placing. The
 * steps share `pet`, which may be empty when a delayed one runs.
 */
#include "game/pets/pet_manager.h"

#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/core/game_manager.h"
#include "game/pets/pet_rules.h"
#include "game/player/player.h"
#include "game/progress/game_progress.h"

namespace game {

void PetManager::Awake() {
  EventManager& bus = EventManager::instance();
  bus.Register<&PetManager::ChangePet>(ev::kChangePet, this);
  bus.Register<&PetManager::Relocate>(ev::kRelocatePlayer, this);
  bus.Register<&PetManager::Relocate>(ev::kRelocatePet, this);
}

// Mirrors Awake entry for entry: a registration left behind would still refer to this component
// after it is gone.
void PetManager::OnDestroy() {
  EventManager& bus = EventManager::instance();
  bus.Remove<&PetManager::ChangePet>(ev::kChangePet, this);
  bus.Remove<&PetManager::Relocate>(ev::kRelocatePlayer, this);
  bus.Remove<&PetManager::Relocate>(ev::kRelocatePet, this);
}

void PetManager::Start() { ChangePet(); }

void PetManager::DestroyPet() {
  if (eng::Entity* old = pet.get()) world().Destroy(*old);
  pet.reset();
}

void PetManager::ChangePet() {
  DestroyPet();
  Schedule(&PetManager::NewPet, kNewPetDelay);
}

void PetManager::NewPet() {
  // Two selections within the delay schedule two calls: the second replaces
  // the first one's pet instead of leaving it behind.
  DestroyPet();
  GameProgress* progress = GameGlobal::Instance().gameProgress.get();
  if (!progress) return;
  // The count is one more than the list because 0 is a choice too: with three templates the
  // numbers run from 0 to 3, and 3 picks pets[2].
  const int number = GameProgress::SafeIndex(progress->myProgress.currentPet,
                                             static_cast<int>(pets.size()) + 1, "currentPet");
  if (number == 0) return;
  pet = eng::Instantiate(pets[static_cast<size_t>(number - 1)]);
  if (!pet) return;  // the template's error is logged
  EventManager::instance().InvokeEvent(ev::kRelocatePet, ev::kRelocatePetPayload);
}

void PetManager::Relocate(const std::string& /*payload*/) {
  Schedule(&PetManager::RelocateInternal, world().time().deltaTime);
}

// Looks up player and pet only now, after the delay, so a pet replaced meanwhile is the one
// placed, and a missing one ends the call.
void PetManager::RelocateInternal() {
  Player* character = GameManager::instance ? GameManager::instance->player.get() : nullptr;
  eng::Transform* body = character ? character->playerRotation.get() : nullptr;
  eng::Entity* placed = pet.get();
  if (!body || !placed) return;
  // The offset is not turned with the body: from (2, 0, 5) the pet goes to (2, 0, 4) whichever way
  // the player faces.
  placed->transform().SetPosition(body->position() + kBehindPlayer);
  placed->transform().SetLocalRotation(eng::Quat::identity());
}

void PetManager::Reflect(eng::Fields<PetManager>& f) {
  f.Field("pets", &PetManager::pets).Rule(CheckPetManager);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::PetManager)
