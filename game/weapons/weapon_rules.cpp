#include "game/weapons/weapon_rules.h"

#include <algorithm>
#include <string>

#include "engine/assets/parse_context.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/math/number_format.h"
#include "game/core/game_manager.h"
#include "game/weapons/weapon_manager.h"
#include "game/weapons/weapon_picker.h"
#include "game/weapons/weapon_ui_controller.h"

namespace game {
namespace {

constexpr const char* kLoadingScene = "Loading";
constexpr const char* kGameScene = "Game";

// A limit on the offered index and where it comes from; `count` -1 when the
// content that sets it is not there to read (its own load reports why).
struct Limit {
  int count = -1;
  std::string source;
};

// Pairs 1..count-1 are special weapons: the fewest any listed character has.
Limit Pairs(eng::Resources& resources) {
  Limit limit;
  eng::Resources::NestedLoad quiet(resources);
  const auto scene = resources.LoadSceneTemplate(kLoadingScene);
  if (!scene) return limit;
  const auto manager = eng::FindConfigured<GameManager>(*scene);
  if (!manager) return limit;
  for (const eng::TemplateRef& ref : manager->Players) {
    const auto character = resources.LoadTemplate(ref.name());
    if (!character) continue;
    const auto weapons = eng::FindConfigured<WeaponManager>(*character);
    const int pairs = weapons ? static_cast<int>(weapons->weapons.size()) : 0;
    if (limit.count < 0 || pairs < limit.count) {
      limit.count = pairs;
      limit.source = "the character " + ref.name() +
                     (pairs > 0 ? " has weapon pairs 0.." + std::to_string(pairs - 1)
                                : " has no weapon pairs");
    }
  }
  return limit;
}

Limit Icons(eng::Resources& resources) {
  Limit limit;
  eng::Resources::NestedLoad quiet(resources);
  const auto scene = resources.LoadSceneTemplate(kGameScene);
  if (!scene) return limit;
  const auto ui = eng::FindConfigured<WeaponUIController>(*scene);
  if (!ui) return limit;
  limit.count = static_cast<int>(ui->weapons.size());
  limit.source = limit.count > 0
                     ? "the weapon button has icons for weapons 1.." + std::to_string(limit.count)
                     : "the weapon button has no icons";
  return limit;
}

// Why weapon `index` cannot be offered, or empty.
std::string Missing(int index, const Limit& pairs, const Limit& icons) {
  if (pairs.count >= 0 && index >= pairs.count) return pairs.source;
  if (icons.count >= 0 && index > icons.count) return icons.source;
  return {};
}

}  // namespace

bool CheckWeaponPicker(const WeaponPicker& picker, eng::ParseContext& ctx) {
  const size_t models = picker.weapons.size();
  if (picker.defaultBullets.size() < models) {
    eng::FieldScope scope(ctx, ".defaultBullets");
    return ctx.Fail("has " + std::to_string(picker.defaultBullets.size()) +
                    " entries for the " + std::to_string(models) +
                    " models; each model's weapon needs its ammunition");
  }
  for (size_t i = 0; i < models; ++i)
    if (!(picker.defaultBullets[i] > 0)) {
      eng::FieldScope scope(ctx, ".defaultBullets[" + std::to_string(i) + "]");
      return ctx.Fail("must be above 0, got " + eng::FormatFloat(picker.defaultBullets[i]));
    }

  const Limit pairs = Pairs(ctx.resources());
  const Limit icons = Icons(ctx.resources());
  for (size_t i = 0; i < models; ++i) {
    const int weapon = static_cast<int>(i) + 1;
    const std::string why = Missing(weapon, pairs, icons);
    if (why.empty()) continue;
    eng::FieldScope scope(ctx, ".weapons[" + std::to_string(i) + "]");
    return ctx.Fail("shows weapon " + std::to_string(weapon) + ", but " + why);
  }
  // Below 1 and above the models the start value is held within them; an
  // index that names no weapon at all is a mistake, not a value to bend.
  const std::string why = Missing(picker.currentWeapon, pairs, icons);
  if (!why.empty()) {
    eng::FieldScope scope(ctx, ".currentWeapon");
    return ctx.Fail("offers weapon " + std::to_string(picker.currentWeapon) + ", but " + why);
  }
  return true;
}

}  // namespace game
