/*
 * Returns an effect to the object pool once none of its particle systems is alive, or when
 * maxSeconds runs out. Enabling it starts Watch, which gathers the systems once and then polls
 * them.
 */
#include "game/weapons/effect_lifetime.h"

#include "engine/core/sequence.h"
#include "engine/core/world_api.h"
#include "engine/particles/particle_system.h"
#include "engine/services/object_pool.h"

namespace game {

void EffectLifetime::OnEnable() { StartSequence(Watch()); }

eng::Sequence EffectLifetime::Watch() {
  found_.clear();
  entity().GetComponentsInChildren(found_, true);
  systems_.assign(found_.begin(), found_.end());
  float waited = 0;
  // A maxSeconds of 0 skips the loop and despawns at once.
  while (waited < maxSeconds) {
    co_await eng::Seconds(kCheckInterval);
    waited += kCheckInterval;
    // Destroyed, disabled or inactive systems count as finished.
    bool alive = false;
    for (const auto& ref : systems_)
      if (eng::ParticleSystem* ps = ref.get(); ps && ps->isActiveAndEnabled() && ps->IsAlive(false))
        alive = true;
    if (!alive) break;
  }
  world().Service<eng::ObjectPool>().Despawn(entity());
}

void EffectLifetime::Reflect(eng::Fields<EffectLifetime>& f) {
  f.Field("maxSeconds", &EffectLifetime::maxSeconds).Check(eng::NonNegative, "must be 0 or more");
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::EffectLifetime)
