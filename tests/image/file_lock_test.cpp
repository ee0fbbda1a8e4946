// Locks on a lock file: who may hold one beside whom, what a wait that runs out gives, and
// that a lock lives on a file of its own, not on what it guards.
#include "image/file_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::TempDir;
using std::chrono::milliseconds;

// Short enough for a test; long enough that a lock that is free is taken in it.
constexpr milliseconds kShortWait{150};

TEST(FileLock, WhoMayHoldItBesideWhom) {
  struct Case {
    LockKind first;
    LockKind second;
    LockResult result;
  } cases[] = {
      {LockKind::kShared, LockKind::kShared, LockResult::kHeld},
      {LockKind::kShared, LockKind::kExclusive, LockResult::kTimedOut},
      {LockKind::kExclusive, LockKind::kShared, LockResult::kTimedOut},
      {LockKind::kExclusive, LockKind::kExclusive, LockResult::kTimedOut},
  };
  TempDir dir;
  const fs::path file = dir / "pixmuta.ini.lock";
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.first) * 2 + int(c.second));
    FileLock first;
    ASSERT_EQ(first.Take(file, c.first, true, kShortWait), LockResult::kHeld);
    FileLock second;
    EXPECT_EQ(second.Take(file, c.second, true, kShortWait), c.result);
    EXPECT_EQ(second.held(), c.result == LockResult::kHeld);
    // Once the first lets go, the second has it.
    first.Release();
    EXPECT_EQ(second.Take(file, c.second, true, kShortWait), LockResult::kHeld);
  }
}

TEST(FileLock, AWaiterTakesTheLockWhenItsHolderLetsGo) {
  TempDir dir;
  const fs::path file = dir / "x.lock";
  FileLock holder;
  ASSERT_EQ(holder.Take(file, LockKind::kExclusive, true, kShortWait), LockResult::kHeld);
  std::atomic<bool> released{false};
  std::thread letGo([&] {
    std::this_thread::sleep_for(milliseconds(200));
    released = true;
    holder.Release();
  });
  FileLock waiter;
  EXPECT_EQ(waiter.Take(file, LockKind::kExclusive, true, milliseconds(20000)), LockResult::kHeld);
  EXPECT_TRUE(released.load());
  letGo.join();
}

TEST(FileLock, AMissingLockFileIsMadeOnlyWhenAsked) {
  TempDir dir;
  const fs::path file = dir / "x.lock";
  FileLock lock;
  EXPECT_EQ(lock.Take(file, LockKind::kShared, false, kShortWait), LockResult::kNoLockFile);
  EXPECT_FALSE(lock.held());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(lock.Take(dir / "no/such/folder.lock", LockKind::kExclusive, true, kShortWait),
            LockResult::kNoLockFile);
  EXPECT_EQ(lock.Take(file, LockKind::kExclusive, true, kShortWait), LockResult::kHeld);
  EXPECT_TRUE(fs::exists(file));
  // The file stays for the next holder.
  lock.Release();
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(lock.Take(file, LockKind::kShared, false, kShortWait), LockResult::kHeld);
}

TEST(FileLock, AMovedLockKeepsItsHold) {
  TempDir dir;
  const fs::path file = dir / "x.lock";
  FileLock lock;
  ASSERT_EQ(lock.Take(file, LockKind::kExclusive, true, kShortWait), LockResult::kHeld);
  FileLock moved = std::move(lock);
  EXPECT_FALSE(lock.held());
  EXPECT_TRUE(moved.held());
  FileLock other;
  EXPECT_EQ(other.Take(file, LockKind::kShared, true, kShortWait), LockResult::kTimedOut);
}

}  // namespace
}  // namespace pixmuta::image
