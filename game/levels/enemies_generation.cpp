/*
 * Fills a map rectangle with a grid of pooled enemies and spreads a fixed number of coin drops
 * over their deaths. GenerateEnemies takes back the previous generation, validates the settings,
 * fits the grid to the level's difficulty and spawns it. Each enemy is marked with this spawner as
 * its generator, which is how ReturnPrevious later tells its own from reused ones. `total` and
 * `drops` are set up by the generation and then run down by EnemyDie.
 */
#include "game/levels/enemies_generation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/math/number_format.h"
#include "engine/platform/json_record.h"
#include "engine/services/object_pool.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"
#include "game/levels/difficulty.h"

namespace game {

namespace {

// Seconds before the holders of earlier generations are removed.
constexpr float kDestroyDelay = 0.1f;

// A rectangle of 2.4 with a spacing of 1.2 holds two columns, though 2.4f /
// 1.2f comes out a hair below 2.
constexpr float kCountSlack = 1e-4f;

// Room for the text of a drop's position, taken before the fight.
constexpr size_t kPayloadRoom = 96;

bool FiniteAbove0(float v) { return std::isfinite(v) && v > 0; }
bool BothFiniteAbove0(eng::Vec2 v) { return FiniteAbove0(v.x) && FiniteAbove0(v.y); }

std::string Text(float v) { return eng::FormatFloat(v); }

}  // namespace

// The spacing is checked before it is used as a divisor, and the cells are counted in double so
// that a huge grid can be compared with the limit before anything is cast to int. A 30 by 15
// rectangle at 1.5 asks for 20 * 10 = 200. The count is the map's own, before difficulty scales
// it.
std::string EnemiesGeneration::Problem() const {
  if (prefab.empty()) return "has no enemy template (prefab)";
  if (!FiniteAbove0(prefab_radious))
    return "prefab_radious must be a finite number above 0, got " + Text(prefab_radious);
  if (!BothFiniteAbove0(size))
    return "size must be two finite numbers above 0, got [" + Text(size.x) + ", " + Text(size.y) + "]";
  const double cells = std::floor(static_cast<double>(size.x) / prefab_radious) *
                       std::floor(static_cast<double>(size.y) / prefab_radious);
  if (cells > kMaxGridEnemies)
    return "size / prefab_radious asks for " + std::to_string(static_cast<long long>(cells)) +
           " enemies, more than " + std::to_string(static_cast<long long>(kMaxGridEnemies));
  return {};
}

void EnemiesGeneration::ReturnPrevious() {
  // Only enemies still ours: one returned at the end of the stage may have
  // been spawned again since by another spawner.
  eng::ObjectPool& pool = world().Service<eng::ObjectPool>();
  for (const eng::Ref<eng::Entity>& ref : enemies) {
    eng::Entity* e = ref.get();
    // An inactive enemy is skipped, so one that has already gone back to the pool is not returned
    // twice.
    if (!e || !e->activeSelf()) continue;
    EnemyData* d = e->GetComponent<EnemyData>();
    if (d && d->data.generator.get() == this) pool.Despawn(*e);
  }
  enemies.clear();
}

void EnemiesGeneration::GenerateEnemies() {
  // The old enemies go back and both counters are cleared before the settings are checked, so a
  // spawner that then refuses to run keeps nothing from its last generation.
  ReturnPrevious();
  total = 0;
  drops = 0;
  if (const std::string problem = Problem(); !problem.empty()) {
    eng::Log::Error("map " + transform().root()->entity().name() + ": spawner " + transform().Path() + ": " +
                    problem + "; it spawns no enemies");
    return;
  }
  const float r = prefab_radious;
  int nx = static_cast<int>(std::floor(size.x / r + kCountSlack));
  int nz = static_cast<int>(std::floor(size.y / r + kCountSlack));
  // The level's share of zombies fills the same area on a grid of the same
  // shape, closer or further apart.
  const DifficultyScale scale = CurrentDifficulty(world());
  float rx = r, rz = r;
  if (scale.spawnerCount != 1 && nx > 0 && nz > 0) {
    const int wanted = ScaledCount(nx * nz, scale.spawnerCount);
    // Scaling both sides by the square root of the ratio keeps the grid's shape. A 4 by 2 grid at
    // factor 2 wants 16: k is about 1.41, giving 6 by 3. Rounding each side makes that 18, so the
    // wanted number is met only roughly.
    const double k = std::sqrt(static_cast<double>(wanted) / (static_cast<double>(nx) * nz));
    // At least one per side, or a single-file grid could round away: 10 by 1 at 0.2 has k of about
    // 0.45 and becomes 4 by 1. A wanted count of 0 empties both sides, and the loops below spawn
    // nothing.
    const int sx = wanted == 0 ? 0 : std::max(1, static_cast<int>(std::lround(nx * k)));
    const int sz = wanted == 0 ? 0 : std::max(1, static_cast<int>(std::lround(nz * k)));
    if (sx > 0 && sz > 0) {
      // The grid's full span is shared out among the new columns: 4 columns at 1.5 span 6 units,
      // so 6 columns stand 1 unit apart.
      rx = static_cast<float>(nx) * r / static_cast<float>(sx);
      rz = static_cast<float>(nz) * r / static_cast<float>(sz);
    }
    nx = sx;
    nz = sz;
  }
  const eng::Vec3 origin = transform().position();
  // The first enemy stands half a cell in from the corner with the largest x and z. With width 6
  // and spacing 1.5 the columns fall at 2.25, 0.75, -0.75 and -2.25 from the centre.
  const eng::Vec3 start = origin + eng::Vec3{size.x / 2, 0, size.y / 2} - eng::Vec3{rx / 2, 0, rz / 2};

  if (transform().childCount() > 0) {
    latest = &transform().GetChild(0)->entity();
    Schedule(&EnemiesGeneration::ToDestroy, kDestroyDelay);
  } else {
    latest = nullptr;
  }
  eng::Entity& holder = world().CreateEntity("Enemies", &transform());
  holder.transform().SetPosition(origin);

  eng::ObjectPool& pool = world().Service<eng::ObjectPool>();
  // Facing back along the map, towards where the player comes from.
  const eng::Quat facing = eng::Quat::AngleAxis(180, eng::Vec3::up());
  enemies.reserve(static_cast<size_t>(nx) * static_cast<size_t>(nz));
  dropPayload_.reserve(kPayloadRoom);
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < nz; ++j) {
      const eng::Vec3 at{start.x - static_cast<float>(i) * rx, start.y, start.z - static_cast<float>(j) * rz};
      eng::Entity* e = pool.Spawn(prefab, at, facing);
      if (!e) {
        // The broken template was logged once; the drops cover what came.
        drops = total / 10 + 1;
        return;
      }
      ++total;
      ApplyDifficulty(*e, scale);
      // Marks the enemy as ours before it joins the registry. When another spawner takes the same
      // entity from the pool it overwrites this, and ReturnPrevious then leaves the entity alone.
      if (auto* d = e->GetComponent<EnemyData>()) d->data.generator = this;
      enemies.emplace_back(e);
      if (EnemyManager::instance) EnemyManager::instance->AddEnemy(*e);
    }
  }
  // One drop plus one for every full ten enemies: 9 give 1, 10 give 2, 25 give 3. From one enemy
  // up, this never exceeds `total`.
  drops = total / 10 + 1;
}

void EnemiesGeneration::ToDestroy() {
  for (eng::Transform* child : transform().children()) world().Destroy(child->entity());
}

// Draws without replacement: the chance is the drops left over the enemies left, the dying one
// included. With 3 drops for 25 enemies the first death has 3/25; the next has 2/24 after a drop
// or 3/24 without one. Once `drops` equals `total` the chance is 1, so every drop is handed out by
// the last death.
void EnemiesGeneration::EnemyDie(EnemyData& enemy) {
  if (drops > 0 && total > 0) {
    const float u = world().random().value();
    if (u <= static_cast<float>(drops) / static_cast<float>(total)) {
      eng::WriteJson(enemy.transform().position(), dropPayload_);
      EventManager::instance().InvokeEvent(ev::kSpawnDrop, dropPayload_);
      --drops;
    }
  }
  // Lowered after the draw, since the ratio has to count the enemy that is dying now.
  --total;
}

void EnemiesGeneration::Reflect(eng::Fields<EnemiesGeneration>& f) {
  // `size` is not required and starts at 0 by 0, so a map that leaves it out is caught by Problem
  // when the spawner generates.
  f.Field("prefab", &EnemiesGeneration::prefab)
      .Required()
      .Enum("prefabMesh", &EnemiesGeneration::prefabMesh,
            {{"Cube", eng::PrimitiveMesh::Cube},
             {"Sphere", eng::PrimitiveMesh::Sphere},
             {"Capsule", eng::PrimitiveMesh::Capsule},
             {"Cylinder", eng::PrimitiveMesh::Cylinder},
             {"Plane", eng::PrimitiveMesh::Plane},
             {"Quad", eng::PrimitiveMesh::Quad},
             {"Cone", eng::PrimitiveMesh::Cone}})
      .Field("prefab_radious", &EnemiesGeneration::prefab_radious)
      .Check(FiniteAbove0, "must be a finite number above 0")
      .Field("size", &EnemiesGeneration::size)
      .Check(BothFiniteAbove0, "must be two finite numbers above 0")
      .Field("scale", &EnemiesGeneration::scale);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::EnemiesGeneration)
