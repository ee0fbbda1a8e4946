#include "filter/thread_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "filter/usable_cpus.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#endif

namespace pixmuta::filter {
namespace {

// One per CPU this process may use, within the limit.
int CoresWithinTheLimit() {
  const int cpus = UsableCpuCount();
  return cpus > kMaxThreads ? kMaxThreads : cpus;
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

#ifndef _WIN32
// The affinity mask of the calling thread, which the count reads, narrowed to its first
// `keep` CPUs for the life of this object, as taskset does for a program.
class NarrowedAffinity {
 public:
  explicit NarrowedAffinity(int keep) {
    CPU_ZERO(&saved_);
    ok_ = sched_getaffinity(0, sizeof saved_, &saved_) == 0;
    cpu_set_t narrowed;
    CPU_ZERO(&narrowed);
    for (int cpu = 0; cpu < CPU_SETSIZE && kept_ < keep; ++cpu) {
      if (!CPU_ISSET(cpu, &saved_)) continue;
      CPU_SET(cpu, &narrowed);
      ++kept_;
    }
    ok_ = ok_ && sched_setaffinity(0, sizeof narrowed, &narrowed) == 0;
  }
  ~NarrowedAffinity() { sched_setaffinity(0, sizeof saved_, &saved_); }
  bool ok() const { return ok_; }
  int kept() const { return kept_; }

 private:
  cpu_set_t saved_;
  bool ok_ = false;
  int kept_ = 0;
};

TEST(UsableCpuCount, CountsOnlyTheCpusOfTheAffinityMask) {
  const int all = UsableCpuCount();
  for (int keep : {1, 2, 3}) {
    NarrowedAffinity narrowed(keep);
    ASSERT_TRUE(narrowed.ok());
    // A quota tighter than the mask still rules; the mask never gives more.
    EXPECT_EQ(UsableCpuCount(), std::min(narrowed.kept(), all)) << keep;
    EXPECT_EQ(ResolveThreadCount(0), std::min(narrowed.kept(), all)) << keep;
  }
  EXPECT_EQ(UsableCpuCount(), all);
}
#else
TEST(UsableCpuCount, CountsOnlyTheCpusOfTheProcessAffinityMask) {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
  const int all = UsableCpuCount();
  const DWORD_PTR first = process & (~process + 1);
  ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), first));
  const int narrowed = UsableCpuCount();
  const int threads = ResolveThreadCount(0);
  ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), process));
  EXPECT_EQ(narrowed, 1);
  EXPECT_EQ(threads, 1);
  EXPECT_EQ(UsableCpuCount(), all);
}
#endif

}  // namespace
}  // namespace pixmuta::filter
