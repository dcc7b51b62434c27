/*
 * Runs a blast as a timed sequence and looks after the objects it leaves behind. WaitingExplode
 * widens the wave frame by frame, calling Pass for the enemies inside, then waits for the effect
 * to stop, places the ring through PlaceCircle and raises the end event. Each ring is a
 * PlacedGroup in prefabs, which Update counts down and OnDisable clears early.
 */
#include "game/abilities/hability_global.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/world_api.h"
#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "game/abilities/hability_rules.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"
#include "game/enemies/enemy_movement.h"

namespace game {

eng::Sequence HabilityGlobal::WaitingExplode(float r) {
  // Held as a Ref because the sequence sleeps across frames and the particle system may be gone
  // when it wakes; the wait below treats that as finished.
  const eng::Ref<eng::ParticleSystem> effect = EffectSystem();
  float w = 0;
  // Fixed before the first wait, so later changes to radius do not alter the damage reach. A
  // radius of 4 and a factor of 0.5 give 2, squared 4.
  const float reach = damageRadius * radius;
  const float reach2 = reach * reach;
  const float growth = 2 * r;  // per second: the wave takes half a second
  while (w < r) {
    co_await eng::NextFrame();
    w += world().time().deltaTime * growth;
    Pass(w, reach2);
  }
  // Closes the wave at exactly the full radius, and gives a blast of radius 0 its single pass.
  Pass(r, reach2);
  co_await eng::Until([effect] {
    const eng::ParticleSystem* ps = effect.get();
    return !ps || ps->isStopped();
  });
  // The ring is placed before the event, so listeners already find it standing.
  if (canSpawn) PlaceCircle(r);
  EventManager::instance().InvokeEvent(ev::kExplodeEnd);
}

void HabilityGlobal::Pass(float q, float reach2) {
  EnemyManager* registry = EnemyManager::instance;
  if (!registry) return;
  // Read anew on each pass, so a wave that is still spreading moves with the ability.
  const eng::Vec3 centre = transform().position();
  registry->GetEnemies(centre, q, found_);
  for (EnemyData* enemy : found_) {
    EnemyController* controller = enemy->controller();
    if (!controller) continue;
    EnemyData::Data& d = enemy->data;
    // The three states are independent and one enemy can get them all. Each pass writes the full
    // time again, so what counts is the last pass that reached the enemy.
    if (canFreeze) {
      d.freeze = true;
      d.freezeTime = freezeTime;
      if (EnemyMovement* m = d.movement.get()) m->Stop();
      enemy->ShowFreeze(true);
    }
    if (canStun) {
      d.stun = true;
      d.stunTime = stunTime;
      if (EnemyMovement* m = d.movement.get()) m->Stop();
      enemy->ShowStun(true);
    }
    if (canParalyze) {
      d.paralyzed = true;
      d.paralyzedTime = paralyzeTime;
      if (EnemyMovement* m = d.movement.get()) m->Stop();
      enemy->ShowParalyzed(true);
    }
    // Squared lengths save a root: with reach2 at 4, an enemy 1.9 away (3.61) is hit and one 2.1
    // away (4.41) is not.
    if (canDamage && (enemy->transform().position() - centre).sqrMagnitude() <= reach2)
      controller->ReceiveDamage(kDamageSource, damage);
  }
}

void HabilityGlobal::PlaceCircle(float r) {
  PlacedGroup group;
  group.remaining = timeToDisapear;
  // A spacing that is not above 0 is refused when the template loads; one
  // set in code places nothing rather than without end.
  const double circumference = static_cast<double>(r) * 2 * std::numbers::pi;
  // Radius 3 makes a circumference of about 18.85, so a spacing of 2 fits 9 objects, 40 degrees
  // apart.
  const double fit = spawnDistance > 0 ? std::floor(circumference / spawnDistance) : 0;
  // The limit is applied while the value is still a double, since a quotient too large for int
  // must not be cast.
  const int count = fit >= 1 && !prefabsPool.empty() ? static_cast<int>(std::min(fit, 3600.0)) : 0;
  if (count >= 1) {
    eng::Random& random = world().random();
    // For 7 objects the step is 51, which covers 357 degrees and leaves 3 over.
    const int step = 360 / count;  // whole degrees: a small gap may stay before the first
    float u = random.value();
    // Keeps the random offset below one whole step.
    if (u >= 1) u = 0;
    const float offset = u * static_cast<float>(step);
    const eng::Vec3 centre = transform().position();
    group.objects.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const float angle = (offset + static_cast<float>(step * i)) * std::numbers::pi_v<float> / 180;
      const eng::Vec3 at = CirclePosition(centre, r, angle);
      const eng::TemplateRef& pick =
          prefabsPool[static_cast<size_t>(random.Range(0, static_cast<int>(prefabsPool.size())))];
      if (eng::Entity* e = eng::Instantiate(pick, at, eng::Quat::identity()))
        group.objects.emplace_back(e);
    }
  }
  // A group without objects is stored too and goes when its time runs out.
  prefabs.push_back(std::move(group));
}

// Objects that are already gone read as null and are skipped.
void HabilityGlobal::Destroy(PlacedGroup& group) const {
  for (const eng::Ref<eng::Entity>& ref : group.objects)
    if (eng::Entity* e = ref.get()) world().Destroy(*e);
  group.objects.clear();
}

void HabilityGlobal::Update() {
  const float dt = world().time().deltaTime;
  // The index advances only past a group that stays; after an erase the next group has slid into
  // the same place.
  for (size_t i = 0; i < prefabs.size();) {
    PlacedGroup& group = prefabs[i];
    group.remaining -= dt;
    if (group.remaining > 0) {
      ++i;
      continue;
    }
    Destroy(group);
    prefabs.erase(prefabs.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Removes the objects at once, whatever time their groups had left.
void HabilityGlobal::OnDisable() {
  for (PlacedGroup& group : prefabs) Destroy(group);
  prefabs.clear();
}

void HabilityGlobal::Reflect(eng::Fields<HabilityGlobal>& f) {
  ReflectHability(f);
  f.Field("canDamage", &HabilityGlobal::canDamage)
      .Field("damageRadius", &HabilityGlobal::damageRadius)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("damage", &HabilityGlobal::damage)
      .Field("canStun", &HabilityGlobal::canStun)
      .Field("stunTime", &HabilityGlobal::stunTime)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("canParalyze", &HabilityGlobal::canParalyze)
      .Field("paralyzeTime", &HabilityGlobal::paralyzeTime)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("canFreeze", &HabilityGlobal::canFreeze)
      .Field("freezeTime", &HabilityGlobal::freezeTime)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("canSpawn", &HabilityGlobal::canSpawn)
      .Field("prefabsPool", &HabilityGlobal::prefabsPool)
      .Field("spawnDistance", &HabilityGlobal::spawnDistance)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("timeToDisapear", &HabilityGlobal::timeToDisapear)
      .Rule([](const HabilityGlobal& h, eng::ParseContext& ctx) {
        // The spawn check runs only if the effect check has passed.
        return CheckHabilityEffect(h, ctx) && CheckHabilitySpawn(h, ctx);
      });
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::HabilityGlobal)
