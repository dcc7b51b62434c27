/*
 * Loads the table of per-level factors, looks up the row for the current level and applies its
 * factors to counts and enemies. Rows are validated while the asset is parsed, so For can search
 * them without further checks. Spawners call CurrentDifficulty once per generation, pass its count
 * factor through ScaledCount and hand the same scale to ApplyDifficulty for each enemy they spawn.
 */
#include "game/levels/difficulty.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/parse_context.h"
#include "engine/assets/resources.h"
#include "engine/assets/value_readers.h"
#include "engine/core/world_api.h"
#include "engine/core/entity.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_movement.h"

namespace game {
namespace {

bool FiniteNonNegative(float v) { return std::isfinite(v) && v >= 0; }
bool AtLeastOne(int32_t v) { return v >= 1; }

}  // namespace

// These checks see one field at a time; how `from` relates to `to`, and to other rows, is checked
// in DifficultyRows::ReadField. The factors are optional and start at 1, which changes nothing.
void DifficultyRow::Reflect(eng::Fields<DifficultyRow>& f) {
  constexpr const char* kFactor = "must be a finite number of 0 or more";
  f.Field("from", &DifficultyRow::from)
      .Required()
      .Check(AtLeastOne, "must be a level of 1 or more")
      .Field("to", &DifficultyRow::to)
      .Required()
      .Check(AtLeastOne, "must be a level of 1 or more")
      .Field("spawnerCount", &DifficultyRow::spawnerCount)
      .Check(FiniteNonNegative, kFactor)
      .Field("zombieLife", &DifficultyRow::zombieLife)
      .Check(FiniteNonNegative, kFactor)
      .Field("zombieSpeed", &DifficultyRow::zombieSpeed)
      .Check(FiniteNonNegative, kFactor)
      .Field("hordeSize", &DifficultyRow::hordeSize)
      .Check(FiniteNonNegative, kFactor);
}

// The first read yields a setter rather than values, so the ranges are read a second time straight
// from the JSON in order to compare them.
bool DifficultyRows::ReadField(const eng::Json& j, eng::ParseContext& ctx, eng::Setter<DifficultyRows>& out) {
  eng::Setter<std::vector<DifficultyRow>> rows;
  if (!eng::ReadField<std::vector<DifficultyRow>>(j, ctx, rows)) return false;
  // Each row read whole: now the ranges, against themselves and each other.
  std::vector<std::pair<int32_t, int32_t>> ranges;
  for (size_t i = 0; i < eng::JsonSize(j); ++i) {
    const eng::Json& row = eng::JsonAt(j, i);
    int32_t from = 0, to = 0;
    eng::FieldScope scope(ctx, "[" + std::to_string(i) + "]");
    // Both lookups are dereferenced unchecked: the first read has already failed any row lacking
    // `from` or `to`, as both are required.
    if (!eng::ReadValue(*eng::JsonFind(row, "from"), ctx, from) ||
        !eng::ReadValue(*eng::JsonFind(row, "to"), ctx, to))
      return false;
    if (to < from) {
      eng::FieldScope field(ctx, ".to");
      return ctx.Fail("level " + std::to_string(to) + " is below \"from\" (" + std::to_string(from) + ")");
    }
    // Both ends are inclusive, so sharing a single level is an overlap: after 1-5, a row 5-8 fails
    // (5 <= 5 and 1 <= 8), while 6-8 passes.
    for (size_t k = 0; k < ranges.size(); ++k)
      if (from <= ranges[k].second && ranges[k].first <= to) {
        eng::FieldScope field(ctx, ".from");
        return ctx.Fail("levels " + std::to_string(from) + "-" + std::to_string(to) + " overlap row [" +
                        std::to_string(k) + "] (levels " + std::to_string(ranges[k].first) + "-" +
                        std::to_string(ranges[k].second) + ")");
      }
    ranges.emplace_back(from, to);
  }
  out = [rows = std::move(rows)](DifficultyRows& r, const eng::InstanceContext& ic) { rows(r.rows, ic); };
  return true;
}

void Difficulty::Reflect(eng::Fields<Difficulty>& f) { f.Field("rows", &Difficulty::table); }

// Ranges cannot overlap, so at most one row matches and the order of rows does not matter.
DifficultyScale Difficulty::For(int level) const {
  for (const DifficultyRow& row : table.rows)
    if (level >= row.from && level <= row.to) return row.scale();
  return {};
}

// Without a manager or a level of at least 1 the table is not even loaded, and every factor is 1.
DifficultyScale CurrentDifficulty(eng::World& world) {
  const GameManager* manager = GameManager::instance;
  if (!manager || manager->currentLevel < 1) return {};
  const std::shared_ptr<Difficulty> table = world.Service<eng::Resources>().Load<Difficulty>(Difficulty::kName);
  return table ? table->For(manager->currentLevel) : DifficultyScale{};
}

// The factors are passed on even when they are 1, because a pooled enemy may still carry those of
// another level.
void ApplyDifficulty(eng::Entity& enemy, const DifficultyScale& scale) {
  EnemyController* controller = enemy.GetComponent<EnemyController>();
  if (!controller) return;
  controller->ScaleLife(scale.zombieLife);
  if (EnemyMovement* movement = controller->movement.get()) movement->ScaleSpeed(scale.zombieSpeed);
}

int32_t ScaledCount(int32_t n, float factor) {
  if (factor == 1 || n <= 0) return n;
  // Written as a negation so that NaN ends here too, along with 0 and negative factors.
  if (!(factor > 0)) return 0;
  const double scaled = std::round(static_cast<double>(n) * static_cast<double>(factor));
  // The lower bound keeps a small share alive: 10 at 0.04 rounds to 0 but gives 1. The upper bound
  // keeps the cast within int32_t. Halves round up, so 5 at 0.5 gives 3.
  return static_cast<int32_t>(std::clamp(scaled, 1.0, 1e6));
}

// Registered by its plain name, the "type" that data files give.
ENG_REGISTER_ASSET(Difficulty)

}  // namespace game
