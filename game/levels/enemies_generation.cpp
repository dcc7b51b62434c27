#include "game/levels/enemies_generation.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/services/object_pool.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"

namespace game {

namespace {

constexpr int kGroundLayer = 11;
constexpr uint32_t kEnemyMask = 1u << 9;
constexpr float kProbeHeight = 20;  // rays start this far above the area

}  // namespace

void EnemiesGeneration::ReturnPrevious() {
  // Only enemies still ours: one returned at the end of the stage may have
  // been spawned again since by another area.
  eng::ObjectPool& pool = world().Service<eng::ObjectPool>();
  for (const eng::Ref<eng::Entity>& ref : enemies) {
    eng::Entity* e = ref.get();
    if (!e || !e->activeSelf()) continue;
    EnemyData* d = e->GetComponent<EnemyData>();
    if (d && d->data.generator.get() == this) pool.Despawn(*e);
  }
  enemies.clear();
}

eng::Vec3 EnemiesGeneration::PickPosition(const std::vector<eng::Vec3>& taken) {
  eng::Random& random = world().random();
  const eng::Vec3 centre = transform().position();
  eng::Vec3 best = centre;
  for (int attempt = 0; attempt < kTriesPerEnemy; ++attempt) {
    eng::Vec3 p{centre.x + random.Range(-size.x / 2, size.x / 2), centre.y,
                centre.z + random.Range(-size.y / 2, size.y / 2)};
    // Stand on the ground; a spot on top of a block is drawn again.
    eng::RaycastHit hit;
    if (eng::Physics::Raycast(p + eng::Vec3{0, kProbeHeight, 0}, {0, -1, 0}, hit, 2 * kProbeHeight,
                              ~kEnemyMask)) {
      if (hit.collider->entity().layer() != kGroundLayer) continue;
      p.y = hit.point.y;
    }
    best = p;
    bool crowded = false;
    for (const eng::Vec3& other : taken)
      if ((other - p).sqrMagnitude() < kSpacing * kSpacing) crowded = true;
    if (!crowded) break;
  }
  return best;
}

void EnemiesGeneration::GenerateEnemies() {
  ReturnPrevious();
  total = 0;
  if (prefab.empty() || count <= 0) return;
  eng::ObjectPool& pool = world().Service<eng::ObjectPool>();
  // Facing back along the map, towards where the player comes from.
  const eng::Quat facing = eng::Quat::AngleAxis(180, eng::Vec3::up());
  std::vector<eng::Vec3> taken;
  for (int32_t i = 0; i < count; ++i) {
    const eng::Vec3 p = PickPosition(taken);
    eng::Entity* e = pool.Spawn(prefab, p, facing);
    if (!e) return;  // the broken template was logged once
    taken.push_back(p);
    ++total;
    if (auto* d = e->GetComponent<EnemyData>()) d->data.generator = this;
    enemies.emplace_back(e);
    if (EnemyManager::instance) EnemyManager::instance->AddEnemy(*e);
  }
}

void EnemiesGeneration::EnemyDie(EnemyData& /*enemy*/) { --total; }

void EnemiesGeneration::Reflect(eng::Fields<EnemiesGeneration>& f) {
  f.Field("prefab", &EnemiesGeneration::prefab)
      .Required()
      .Field("size", &EnemiesGeneration::size)
      .Field("count", &EnemiesGeneration::count)
      .Check(eng::NonNegative, "must be 0 or more");
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::EnemiesGeneration)
