/*
 * Replaces the global operator new and delete with malloc and free, so that each allocation made
 * through them raises one atomic counter that AllocationCount reads.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocationCount{0};
}  // namespace

void* operator new(std::size_t size) {
  ++allocationCount;
  // malloc(0) may return null, which would be thrown as bad_alloc, so an empty request asks for
  // one byte.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace pixmuta::test {

long AllocationCount() { return allocationCount; }

}  // namespace pixmuta::test
