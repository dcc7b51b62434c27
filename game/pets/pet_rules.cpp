/*
 * Validates a pet list by actually loading each named template and searching the components of its
 * root. Entries are checked in order and the first bad one ends the check with its reason; an
 * empty list passes.
 */
#include "game/pets/pet_rules.h"

#include <string>
#include <typeinfo>

#include "engine/assets/parse_context.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/physics/rigidbody.h"
#include "game/pets/follow.h"
#include "game/pets/pet_manager.h"

namespace game {
namespace {

bool RootHas(const eng::Template& t, const std::type_info& type) {
  // Types are compared exactly, so a class derived from the wanted one does not count. Entries
  // without a type are skipped.
  for (const eng::TemplateComponent& c : t.root().components)
    if (c.type && c.type->type == type) return true;
  return false;
}

}  // namespace

bool CheckPetManager(const PetManager& manager, eng::ParseContext& ctx) {
  eng::Resources& resources = ctx.resources();
  for (size_t i = 0; i < manager.pets.size(); ++i) {
    eng::FieldScope scope(ctx, ".pets[" + std::to_string(i) + "]");
    const std::string& name = manager.pets[i].name();
    if (name.empty()) return ctx.Fail("names no template; every entry is a pet");
    // Must come before the load: a template that lists itself would otherwise be loaded again
    // while it is still being read.
    if (resources.IsReadingTemplate(name)) return ctx.Fail(name + " lists itself as a pet");
    eng::LoadResult<const eng::Template> pet;
    {
      eng::Resources::NestedLoad quiet(resources);
      pet = resources.LoadTemplate(name);
    }
    // Tested before RootHas, which dereferences the loaded template.
    if (!pet) return ctx.Fail(name + " does not load: " + pet.error);
    if (!RootHas(*pet, typeid(Follow)))
      return ctx.Fail(name + " has no Follow on its root entity; a pet needs one to move");
    if (!RootHas(*pet, typeid(eng::Rigidbody)))
      return ctx.Fail(name + " has no Rigidbody on its root entity; a pet moves by its body");
  }
  return true;
}

}  // namespace game
