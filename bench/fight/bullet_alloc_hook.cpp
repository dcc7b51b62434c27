// Bullet takes its memory through its own allocator hook, not operator new:
// counted as well, so the physics step's broadphase pairs and contact lists
// show in the fight benchmarks' allocation figures.
#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

#include "bench/alloc_counter.h"

namespace {

void* CountedAlloc(size_t size) {
  bench::NoteAllocation();
  return std::malloc(size);
}

void CountedFree(void* block) { std::free(block); }

// Before main, so nothing Bullet makes was taken through the default.
[[maybe_unused]] const bool kHooked = [] {
  btAlignedAllocSetCustom(CountedAlloc, CountedFree);
  return true;
}();

}  // namespace
