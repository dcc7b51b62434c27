#pragma once
// Heap allocations made so far (every operator new) by the calling thread:
// the frame's own. A worker thread's (a music track read ahead) are its own.
namespace bench {
long AllocationCount();
// Counts one allocation made through a library's own allocator hook.
void NoteAllocation();

// While armed on a thread, each of its allocations also calls AllocationTrap, which does nothing:
// a breakpoint on it shows who allocates in a stretch that should not, e.g.
//   gdb -batch -ex 'break bench::AllocationTrap' -ex 'commands' -ex 'bt 16'
//       -ex 'continue' -ex 'end' -ex run --args zs_fight_bench ...
void ArmAllocationTrap(bool armed);
void AllocationTrap();
}
