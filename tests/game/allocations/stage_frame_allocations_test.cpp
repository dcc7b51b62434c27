// A stage in full fight allocates nothing per frame once warmed up: the
// finger dragged every frame, both guns firing, hit effects, kills. This
// binary's operator new (and Bullet's allocator) count every allocation.
#include <gtest/gtest.h>

#include "bench/alloc_counter.h"
#include "tests/support/stage_fight.h"

namespace game {
namespace {

using testing_support::StageFight;

TEST(StageFrameAllocations, AWarmedUpFightAllocatesNothingPerFrame) {
  struct Case {
    const char* weapons;
    int pair;
  };
  for (const Case c : {Case{"pistols (particle streams)", 0}, Case{"blasters (pooled bolts)", 4}}) {
    SCOPED_TRACE(c.weapons);
    StageFight fight(300, c.pair);
    ASSERT_TRUE(fight.ready()) << fight.error();
    fight.Frames(300);
    const int killedBefore = fight.Killed();
    const long before = bench::AllocationCount();
    fight.Frames(300);
    const long allocations = bench::AllocationCount() - before;
    EXPECT_EQ(allocations, 0) << "break on bench::AllocationTrap in zs_fight_bench to see where";
    // It was a fight: still going, targets in range, zombies dying.
    EXPECT_TRUE(fight.StillFighting());
    EXPECT_GT(fight.InRange(), 0);
    EXPECT_GT(fight.Killed(), killedBefore);
  }
}

}  // namespace
}  // namespace game
