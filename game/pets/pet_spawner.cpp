/*
 * Makes its one random pick at start, once a downward ray has found ground, and keeps the result
 * in `pet` for the return to the pool.
 */
#include "game/pets/pet_spawner.h"

#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/physics/physics.h"
#include "engine/services/object_pool.h"

namespace game {

void PetSpawner::Start() {
  if (prefabsPool.empty()) return;
  const eng::Vec3 at = transform().position();
  eng::RaycastHit hit;
  // Starting above the spawner lets slightly higher ground count: at height 2 the ray runs from
  // 2.75 down to 1.75.
  if (!eng::Physics::Raycast(at + eng::Vec3::up() * kRayStart, eng::Vec3::down(), hit, kRayLength,
                             kGroundMask))
    return;
  const int pick = world().random().Range(0, static_cast<int>(prefabsPool.size()));
  pet = world().Service<eng::ObjectPool>().Spawn(prefabsPool[static_cast<size_t>(pick)], at,
                                                 transform().rotation());
}

void PetSpawner::OnDestroy() {
  eng::Entity* placed = pet.get();
  // The pool is looked up without relying on it being there; with no pool, or nothing placed, only
  // the reference is cleared.
  eng::ObjectPool* pool = world().FindService<eng::ObjectPool>();
  if (placed && pool) pool->Despawn(*placed);
  pet.reset();
}

void PetSpawner::Reflect(eng::Fields<PetSpawner>& f) {
  f.Field("prefabsPool", &PetSpawner::prefabsPool);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::PetSpawner)
