#pragma once
// Difficulty: how much harder (or easier) a level's zombies are than its map
// says, a data asset ("Data/Difficulty") so the curve is tuned as content.
// Each row covers a range of levels and scales, for the maps played there,
// the number of zombies each spawner fills its area with, their life and
// their speed, and the size of the boss's hordes. A level no row covers,
// and every level of an empty table, plays exactly as its map is made.
//
// A row with a negative or non-finite factor, a range that is not from <= to
// from 1, or a range overlapping another row's fails the whole table when it
// loads, with one error naming the file, the row and the field; the game then
// scales nothing.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/reflect.h"

namespace eng {
class Entity;
class World;
}

namespace game {

struct DifficultyScale {
  float spawnerCount = 1;  // zombies of each map spawner (rounded, at least 1 unless 0)
  float zombieLife = 1;
  float zombieSpeed = 1;
  float hordeSize = 1;     // members of each boss horde

  bool operator==(const DifficultyScale&) const = default;
};

struct DifficultyRow {
  int32_t from = 1, to = 1;  // levels, both included
  float spawnerCount = 1, zombieLife = 1, zombieSpeed = 1, hordeSize = 1;

  DifficultyScale scale() const { return {spawnerCount, zombieLife, zombieSpeed, hordeSize}; }

  static void Reflect(eng::Fields<DifficultyRow>& f);
};

// The rows, read as a list and then checked against each other.
struct DifficultyRows {
  std::vector<DifficultyRow> rows;

  static bool ReadField(const eng::Json& j, eng::ParseContext& ctx, eng::Setter<DifficultyRows>& out);
};

class Difficulty : public eng::DataAsset {
 public:
  static constexpr std::string_view kName = "Data/Difficulty";

  DifficultyRows table;

  // The scale of `level`: its row's, or none (all 1).
  DifficultyScale For(int level) const;

  static void Reflect(eng::Fields<Difficulty>& f);
};

// The scale of the level being built or played (the progress record's
// current level), from the World's "Data/Difficulty"; none when the table is
// missing or refused.
DifficultyScale CurrentDifficulty(eng::World& world);

// Gives a freshly spawned enemy the level's life and speed (a pooled one
// scaled for another level is put right too).
void ApplyDifficulty(eng::Entity& enemy, const DifficultyScale& scale);

// `n` things scaled by `factor`: rounded to the nearest whole, and at least
// one unless the factor is 0.
int32_t ScaledCount(int32_t n, float factor);

}  // namespace game
