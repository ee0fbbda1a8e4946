// The batch's jobs against one memory budget: never more held at once than the budget, a
// job larger than the whole budget alone, every file done once, each result in its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cli/batch_jobs.h"

namespace pixmuta::cli {
namespace {

using namespace std::chrono_literals;

// What the works saw of each other while they ran.
struct Watch {
  std::mutex lock;
  std::uint64_t running = 0;  // the sizes of the works running now
  int runningCount = 0;
  std::uint64_t mostRunning = 0;
  bool overBudget = false;      // more than the budget ran at once, with more than one work
  bool oversizeShared = false;  // a work larger than the budget ran beside another
};

struct Case {
  std::uint64_t budget;
  int jobs;
  std::vector<std::uint64_t> sizes;
};

TEST(BatchBudget, JobsStayWithinTheBudgetAndEveryFileIsDoneInItsPlace) {
  const Case cases[] = {
      {100, 4, {60, 60, 60, 60}},                            // one at a time
      {100, 4, {50, 50, 50, 50, 50, 50}},                    // two at a time
      {100, 8, {10, 20, 30, 40, 50, 60, 70, 80, 90}},        // mixed
      {100, 3, {30, 250, 30, 30, 100, 30}},                  // one larger than the budget
      {100, 2, {250, 250}},                                  // only larger ones
      {100, 4, {0, 0, 100, 0}},                              // nothing needed beside the whole
      {1, 16, std::vector<std::uint64_t>(40, 1)},            // many files, few bytes
      {UINT64_MAX, 4, {UINT64_MAX / 2, UINT64_MAX / 2, 7}},  // no limit, no overflow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("budget " + std::to_string(c.budget) + ", " + std::to_string(c.sizes.size()) +
                 " files, " + std::to_string(c.jobs) + " jobs");
    MemoryBudget budget(c.budget);
    Watch watch;
    std::vector<int> doneCount(c.sizes.size(), 0);
    std::vector<std::uint64_t> results(c.sizes.size(), 0);
    std::vector<bool> workerSeen(std::size_t(c.jobs), false);
    bool badWorker = false;
    RunBatchJobs(
        c.sizes.size(), c.jobs, budget, [&](std::size_t file) { return c.sizes[file]; },
        [&](std::size_t file, int worker) {
          const std::uint64_t size = c.sizes[file];
          {
            const std::lock_guard<std::mutex> lock(watch.lock);
            if (worker < 0 || worker >= c.jobs) {
              badWorker = true;
            } else {
              workerSeen[std::size_t(worker)] = true;
            }
            ++doneCount[file];
            watch.running += size;
            ++watch.runningCount;
            watch.mostRunning = std::max(watch.mostRunning, watch.running);
            if (watch.runningCount > 1 && watch.running > c.budget) watch.overBudget = true;
            if (watch.runningCount > 1 && size > c.budget) watch.oversizeShared = true;
          }
          std::this_thread::sleep_for(2ms);  // a chance for another work to come beside it
          results[file] = size * 3 + file;
          const std::lock_guard<std::mutex> lock(watch.lock);
          watch.running -= size;
          --watch.runningCount;
        });
    EXPECT_FALSE(watch.overBudget) << "at most " << watch.mostRunning << " at once";
    EXPECT_FALSE(watch.oversizeShared);
    EXPECT_FALSE(badWorker);
    EXPECT_EQ(watch.runningCount, 0);
    for (std::size_t file = 0; file < c.sizes.size(); ++file) {
      EXPECT_EQ(doneCount[file], 1) << "file " << file;
      EXPECT_EQ(results[file], c.sizes[file] * 3 + file) << "file " << file;
    }
    // Everything was given back: the whole budget can be had at once.
    std::future<void> whole = std::async(std::launch::async, [&] { budget.Reserve(c.budget); });
    ASSERT_EQ(whole.wait_for(10s), std::future_status::ready);
    budget.Release(c.budget);
  }
}

// Two works that fit together must run together: each waits (with a generous bound) until
// the other has begun, which a budget that let only one run at a time would never allow.
TEST(BatchBudget, JobsThatFitTogetherRunSideBySide) {
  MemoryBudget budget(100);
  std::mutex lock;
  std::condition_variable changed;
  int begun = 0;
  bool sawEachOther = true;
  RunBatchJobs(
      2, 2, budget, [](std::size_t) { return 50; },
      [&](std::size_t, int) {
        std::unique_lock<std::mutex> hold(lock);
        ++begun;
        changed.notify_all();
        if (!changed.wait_for(hold, 10s, [&] { return begun == 2; })) sawEachOther = false;
      });
  EXPECT_TRUE(sawEachOther);
}

// Waits, for ten seconds at the most, until budget has that many reservations waiting.
bool WaitForWaiting(const MemoryBudget& budget, std::uint64_t count) {
  const auto giveUp = std::chrono::steady_clock::now() + 10s;
  while (budget.waiting() != count) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// A reservation asked for first is granted first: a large one is not passed over by the
// small ones that come after it while it waits.
TEST(BatchBudget, AWaitingReservationIsNotPassedOverBySmallerOnes) {
  MemoryBudget budget(100);
  budget.Reserve(60);  // held by a job that is running
  std::mutex lock;
  std::vector<std::string> granted;
  std::thread large([&] {
    budget.Reserve(80);
    const std::lock_guard<std::mutex> hold(lock);
    granted.push_back("large");
  });
  ASSERT_TRUE(WaitForWaiting(budget, 1));
  // 30 would fit beside 60, but the large one asked first: the small one waits too.
  std::thread small([&] {
    budget.Reserve(30);
    const std::lock_guard<std::mutex> hold(lock);
    granted.push_back("small");
  });
  const bool bothWait = WaitForWaiting(budget, 2);
  budget.Release(60);
  large.join();
  {
    // 30 does not fit beside 80: the small one is still waiting.
    const std::lock_guard<std::mutex> hold(lock);
    EXPECT_EQ(granted, std::vector<std::string>{"large"});
  }
  budget.Release(80);
  small.join();
  EXPECT_TRUE(bothWait);
  EXPECT_EQ(granted, (std::vector<std::string>{"large", "small"}));
  budget.Release(30);
}

TEST(BatchBudget, AReservationIsGivenBackWhenItsJobThrows) {
  MemoryBudget budget(100);
  try {
    const MemoryReservation reservation(budget, 100);
    throw std::runtime_error("the job failed");
  } catch (const std::runtime_error&) {
  }
  std::future<void> whole =
      std::async(std::launch::async, [&] { const MemoryReservation again(budget, 100); });
  EXPECT_EQ(whole.wait_for(10s), std::future_status::ready);
}

}  // namespace
}  // namespace pixmuta::cli
