/*
 * Each enable starts a coroutine that polls the particle system on this entity and deactivates the
 * target when it is spent.
 */
#include "game/core/pool_disable_parent.h"

#include "engine/core/sequence.h"
#include "engine/particles/particle_system.h"

namespace game {

void PoolDisableParent::OnEnable() { StartSequence(CheckIfAlive()); }

eng::Sequence PoolDisableParent::CheckIfAlive() {
  auto* system = GetComponent<eng::ParticleSystem>();
  if (!system) co_return;
  // Held as a Ref because the system may be destroyed during a wait.
  eng::Ref<eng::ParticleSystem> ref(system);
  while (true) {
    co_await eng::Seconds(kCheckInterval);
    eng::ParticleSystem* ps = ref.get();
    if (!ps) co_return;
    if (!ps->IsAlive(true) && !ps->isEmitting()) {
      if (eng::Entity* t = target.get()) t->SetActive(false);
      co_return;
    }
  }
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::PoolDisableParent)
