#include "bench/allocs.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
}

// Weak, so another counter elsewhere in the binary takes over without a clash.
__attribute__((weak)) void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((weak)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace qm::bench {
long heapAllocations() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace qm::bench
