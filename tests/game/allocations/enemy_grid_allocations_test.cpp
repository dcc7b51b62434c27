// The registry's grid once its enemies are filed: a horde gathering into one
// cell and scattering again moves them from list to list and allocates
// nothing, while queries still find exactly who is where.
#include <gtest/gtest.h>

#include <cstdint>

#include "bench/alloc_counter.h"
#include "game/enemies/enemy_grid.h"

namespace game {
namespace {

TEST(EnemyGridAllocations, AHordeGatheringIntoOneCellAndScatteringAllocatesNothing) {
  constexpr uint32_t kEnemies = 2000;
  auto home = [](uint32_t slot) {
    return eng::Vec3{static_cast<float>(slot % 50) * 7, 0, static_cast<float>(slot / 50) * 7};
  };
  EnemyGrid grid;
  for (uint32_t s = 0; s < kEnemies; ++s) grid.Insert(s, EnemyGrid::CellOf(home(s)));
  auto countNear = [&grid](eng::Vec3 at, float reach) {
    int n = 0;
    grid.ForEachNear(at, reach, [&n](uint32_t) { ++n; });
    return n;
  };

  const long before = bench::AllocationCount();
  const eng::Vec3 pile{1, 0, 1};
  for (uint32_t s = 0; s < kEnemies; ++s) grid.Move(s, EnemyGrid::CellOf(pile));
  const int gathered = countNear(pile, 1);
  for (uint32_t s = 0; s < kEnemies; ++s) grid.Move(s, EnemyGrid::CellOf(home(s)));
  const int leftInPile = countNear(pile, 1);
  const int atOneHome = countNear(home(1234), 1);
  EXPECT_EQ(bench::AllocationCount() - before, 0);

  EXPECT_EQ(gathered, static_cast<int>(kEnemies));
  EXPECT_EQ(leftInPile, 1);  // slot 0 lives there
  EXPECT_EQ(atOneHome, 1);
  EXPECT_EQ(grid.size(), kEnemies);
}

}  // namespace
}  // namespace game
