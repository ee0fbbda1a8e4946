/*
 * Checks how a requested thread count becomes a usable one: positive requests are capped at
 * kMaxThreads, and zero or negative ones give one thread per core under the same cap. The per-core
 * figure is worked out separately here for comparison.
 */
#include "filter/thread_count.h"

#include <gtest/gtest.h>

#include <climits>
#include <thread>

namespace pixmuta::filter {
namespace {

// One per core as the runtime reports them; a runtime that cannot tell gives 1.
int CoresWithinTheLimit() {
  const unsigned cores = std::thread::hardware_concurrency();
  if (cores == 0) return 1;
  return cores > unsigned(kMaxThreads) ? kMaxThreads : static_cast<int>(cores);
}

TEST(ResolveThreadCount, TakesAPositiveRequestUpToTheLimitAndOnePerCoreOtherwise) {
  const int perCore = CoresWithinTheLimit();
  // The cases straddle the limit: 256 stays as it is, while 257 and INT_MAX both become 256.
  struct Case {
    int requested;
    int expected;
  } cases[] = {
      {1, 1},         {2, 2},       {255, 255},    {256, 256},         {257, 256},
      {INT_MAX, 256}, {0, perCore}, {-1, perCore}, {INT_MIN, perCore},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveThreadCount(c.requested), c.expected) << c.requested;
  }
}

TEST(ResolveThreadCount, OnePerCoreIsAtLeastOneAndAtMostTheLimit) {
  EXPECT_EQ(kMaxThreads, 256);
  const int perCore = ResolveThreadCount(0);
  EXPECT_GE(perCore, 1);
  EXPECT_LE(perCore, kMaxThreads);
}

}  // namespace
}  // namespace pixmuta::filter
