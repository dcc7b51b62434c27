#pragma once
// Heap allocations made by the benchmark process so far (every operator new).
namespace bench {
long AllocationCount();
}
