#pragma once
// Heap allocations counted by the benchmark binary's operator new, so a run
// can show that it allocates nothing.
namespace qm::bench {
long heapAllocations();
}
