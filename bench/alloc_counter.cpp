// Replaces the global allocation functions to count calls. Kept in a file of
// its own so no caller sees the pairing of new with free inline.
#include "bench/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
std::atomic<bool> gTrapArmed{false};

void Count() {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (gTrapArmed.load(std::memory_order_relaxed)) bench::AllocationTrap();
}
}  // namespace

long bench::AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }

void bench::NoteAllocation() { Count(); }

void bench::ArmAllocationTrap(bool armed) { gTrapArmed.store(armed, std::memory_order_relaxed); }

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
