// Detour takes its memory through its own allocator hook, not operator new:
// counted as well, so the crowd's allocations show in the stage figures.
#include <DetourAlloc.h>

#include <cstdlib>

#include "bench/alloc_counter.h"

namespace {

void* CountedAlloc(size_t size, dtAllocHint) {
  bench::NoteAllocation();
  return std::malloc(size);
}

void CountedFree(void* block) { std::free(block); }

[[maybe_unused]] const bool kHooked = [] {
  dtAllocSetCustom(CountedAlloc, CountedFree);
  return true;
}();

}  // namespace
