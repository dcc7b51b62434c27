/*
 * Checks an ability's settings when its template loads, so that a blast that could never end or a
 * ring that can't be placed is refused with a message. HabilityGlobal's Reflect calls both checks
 * as one rule.
 */
#include "game/abilities/hability_rules.h"

#include "engine/assets/parse_context.h"
#include "engine/particles/particle_system.h"
#include "game/abilities/hability.h"
#include "game/abilities/hability_global.h"

namespace game {

bool CheckHabilityEffect(const Hability& ability, eng::ParseContext& ctx) {
  eng::FieldScope scope(ctx, ".effectParticles");
  const int node = ctx.ReferencedNode(&ability.effectParticles);
  if (node < 0)
    return ctx.Fail("names no entity; the blast ends when this entity's particle system stops");
  const auto system = ctx.ConfiguredOn<eng::ParticleSystem>(node);
  if (!system)
    return ctx.Fail("the entity has no ParticleSystem; the blast ends when that system stops");
  // WaitingExplode waits for this system to stop before it raises the end event, and the manager
  // allows no new blast until then.
  if (system->main.looping)
    return ctx.Fail("its ParticleSystem loops (main.looping is true), so it never stops and the "
                    "blast would never end");
  return true;
}

bool CheckHabilitySpawn(const HabilityGlobal& ability, eng::ParseContext& ctx) {
  // Without canSpawn an empty pool or a zero spacing is fine, as PlaceCircle is never called.
  if (!ability.canSpawn) return true;
  if (ability.prefabsPool.empty()) {
    eng::FieldScope scope(ctx, ".prefabsPool");
    return ctx.Fail("is empty, but canSpawn leaves a ring of these objects");
  }
  // Written as a negated test so that NaN fails as well; `<= 0` would let it through.
  if (!(ability.spawnDistance > 0)) {
    eng::FieldScope scope(ctx, ".spawnDistance");
    return ctx.Fail("must be above 0 when canSpawn is set (the spacing of the ring's objects)");
  }
  return true;
}

}  // namespace game
