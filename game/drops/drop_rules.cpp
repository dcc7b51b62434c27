/*
 * Vets the burst template while a manager's data is read: it loads the template, finds the first
 * particle system on a direct child of the root and refuses it if it loops. DropsManager::Reflect
 * hooks this in as a rule, and the search follows the same choice as BurstOf at run time.
 */
#include "game/drops/drop_rules.h"

#include <memory>
#include <string>

#include "engine/assets/parse_context.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/particles/particle_system.h"
#include "game/drops/drops_manager.h"

namespace game {

bool CheckDropsManager(const DropsManager& manager, eng::ParseContext& ctx) {
  if (manager.drop2D.empty()) return true;  // Required() reports it
  eng::Resources& resources = ctx.resources();
  // A burst template that is itself still being read passes unchecked, as loading it here would be
  // circular.
  if (resources.IsReadingTemplate(manager.drop2D.name())) return true;
  eng::LoadResult<const eng::Template> burst;
  {
    eng::Resources::NestedLoad quiet(resources);
    burst = resources.LoadTemplate(manager.drop2D.name());
  }
  eng::FieldScope scope(ctx, ".drop2D");
  if (!burst) return ctx.Fail("the burst " + manager.drop2D.name() + " does not load: " + burst.error);
  const eng::Template& t = *burst;
  for (const eng::TemplateNode& node : t.nodes) {
    // Node 0 is the root, so only its direct children are considered.
    if (node.parent != 0) continue;
    for (const eng::TemplateComponent& c : node.components) {
      if (!c.type || c.type->type != typeid(eng::ParticleSystem)) continue;
      // A temporary component carrying the template's values, so main.looping can be read without
      // instantiating the burst.
      const std::unique_ptr<eng::Component> copy = eng::ConfiguredCopy(c);
      const auto& system = static_cast<const eng::ParticleSystem&>(*copy);
      if (system.main.looping)
        return ctx.Fail("the burst " + manager.drop2D.name() + ": the particle system on " +
                        node.name +
                        " has main.looping set, so it never stops and its coin is never credited");
      return true;
    }
  }
  return ctx.Fail("the burst " + manager.drop2D.name() +
                  " has no particle system on a direct child of its root; its coin could "
                  "never be credited");
}

}  // namespace game
