// The pools that hand Bullet its contact manifolds and pair algorithms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>
#include <vector>

#include "engine/physics/bullet/bullet_pools.h"

namespace {

using eng::bullet::BlockPool;

// Blocks across many chunks are distinct, aligned, never overlapping, and
// given back they are handed out again without the pool growing.
TEST(BlockPool, BlocksAreDistinctAlignedAndReused) {
  constexpr size_t kSize = 40;  // rounded up to 48 inside
  BlockPool pool(kSize);
  std::vector<void*> taken;
  for (int i = 0; i < 5000; ++i) taken.push_back(pool.Take());
  std::set<uintptr_t> starts;
  for (void* block : taken) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_TRUE(pool.Owns(block));
    starts.insert(reinterpret_cast<uintptr_t>(block));
  }
  ASSERT_EQ(starts.size(), taken.size());
  for (auto at = starts.begin(); std::next(at) != starts.end(); ++at) EXPECT_GE(*std::next(at) - *at, kSize);

  const size_t grown = pool.capacity();
  for (void* block : taken) pool.Give(block);
  for (int i = 0; i < 5000; ++i) EXPECT_TRUE(pool.Owns(pool.Take()));
  EXPECT_EQ(pool.capacity(), grown);

  int onTheHeap = 0;
  EXPECT_FALSE(pool.Owns(&onTheHeap));
}

// A pile far past what was reserved grows in bounded steps: doubling would
// ask for one chunk of gigabytes once the pile holds millions of contacts.
TEST(BlockPool, GrowthIsBoundedPerChunk) {
  BlockPool pool(16);
  size_t last = 0, largestStep = 0;
  for (int i = 0; i < 200000; ++i) {
    pool.Take();
    largestStep = std::max(largestStep, pool.capacity() - last);
    last = pool.capacity();
  }
  EXPECT_GE(pool.capacity(), 200000u);
  EXPECT_LE(largestStep, 16384u);
  EXPECT_LE(pool.capacity(), 200000u + 16384u);
}

}  // namespace
