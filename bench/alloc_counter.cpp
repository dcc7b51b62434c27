// Replaces the global allocation functions to count calls. Kept in a file of
// its own so no caller sees the pairing of new with free inline.
#include "bench/alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
// Per thread: the frames measured run on one thread, and a worker that reads
// a clip meanwhile is not part of them.
thread_local long tAllocations = 0;
thread_local bool tTrapArmed = false;

void Count() {
  ++tAllocations;
  if (tTrapArmed) bench::AllocationTrap();
}
}  // namespace

long bench::AllocationCount() { return tAllocations; }

void bench::NoteAllocation() { Count(); }

void bench::ArmAllocationTrap(bool armed) { tTrapArmed = armed; }

// Kept out of line and observable, so the call survives optimisation and a
// debugger can stop on it.
__attribute__((noinline)) void bench::AllocationTrap() { asm volatile(""); }

void* operator new(std::size_t n) {
  Count();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  Count();
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
