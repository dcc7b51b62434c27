// A horde piled up round the character allocates nothing per frame once
// warmed up: the whole stage of zs_stage_bench (half the zombies on agents,
// half on bodies, chasing a character that circles with both guns firing),
// small enough for the sanitised build, long enough to pile up. This
// binary's operator new, Bullet's and Detour's allocators count every
// allocation.
#include <gtest/gtest.h>

#include <string>

#include "bench/stage/figures.h"
#include "bench/stage/game_stage.h"
#include "bench/stage/stage_layout.h"
#include "bench/stage/stage_options.h"

namespace game {
namespace {

TEST(PileUpAllocations, APiledUpHordeAllocatesNothingPerFrame) {
  using namespace stage_bench;
  StageOptions options;
  options.zombies = 200;
  options.warmup = 1200;  // long enough for the horde to reach the character and pile up
  options.frames = 150;
  StageLayout layout;
  std::string error;
  const std::string resources = std::string(ZS_ASSETS_DIR) + "/Resources";
  ASSERT_TRUE(LoadLayout(resources + "/BenchMaps/Plain.json", options.zombies, layout, error)) << error;
  Figures figures;
  ASSERT_TRUE(RunGame(options, layout, {"BenchMaps/Plain", "BenchMaps/ZombieAgent", "BenchMaps/ZombieBody"},
                      figures, error))
      << error;
  EXPECT_EQ(figures.allocsPerFrame, 0) << "break on bench::AllocationTrap in zs_stage_bench to see where";
  // It was a pile-up: the zombies crowd the character, which kills some.
  // They start 8 to 60 units out; only the bench's own horde is measured.
  EXPECT_LT(figures.meanDistance, 10);
  EXPECT_GT(figures.kills, 0);
}

}  // namespace
}  // namespace game
