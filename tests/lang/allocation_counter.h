#pragma once
// Counts every operator new of the test program (defined in allocation_counter.cpp).

namespace pixmuta::test {

long AllocationCount();

}  // namespace pixmuta::test
