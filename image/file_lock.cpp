#include "image/file_lock.h"

#include <algorithm>
#include <thread>
#include <utility>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace pixmuta::image {
namespace {

using std::chrono::milliseconds;

// The pause between tries grows from 1 ms to this, so that a lock held for a moment is taken
// soon after and one held long costs little.
constexpr milliseconds kLongestPause{25};

enum class TryResult { kLocked, kBusy, kFailed };

#ifdef _WIN32

HANDLE OpenLockFile(const std::filesystem::path& path, bool create) {
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  // NUL.lock, CON.lock and their like are devices, which take no lock.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return nullptr;
  }
  return file;
}

// One byte at the start; a lock may lie past the end of the (empty) file.
TryResult TryLock(HANDLE file, LockKind kind) {
  OVERLAPPED place = {};
  DWORD flags = LOCKFILE_FAIL_IMMEDIATELY;
  if (kind == LockKind::kExclusive) flags |= LOCKFILE_EXCLUSIVE_LOCK;
  if (LockFileEx(file, flags, 0, 1, 0, &place) != 0) return TryResult::kLocked;
  return GetLastError() == ERROR_LOCK_VIOLATION ? TryResult::kBusy : TryResult::kFailed;
}

void CloseLockFile(HANDLE file) {
  OVERLAPPED place = {};
  UnlockFileEx(file, 0, 1, 0, &place);
  CloseHandle(file);
}

#else

int OpenLockFile(const std::filesystem::path& path, bool create) {
  // Never waiting in the open, should the lock file be a FIFO.
  const int flags = O_CLOEXEC | O_NONBLOCK;
  int fd = open(path.c_str(), O_RDWR | flags | (create ? O_CREAT : 0), 0666);
  // A lock file made by another user may be read-only to this one; flock needs no writing.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(path.c_str(), O_RDONLY | flags);
  return fd;
}

TryResult TryLock(int fd, LockKind kind) {
  const int operation = (kind == LockKind::kExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  while (flock(fd, operation) != 0) {
    if (errno == EWOULDBLOCK) return TryResult::kBusy;
    if (errno != EINTR) return TryResult::kFailed;
  }
  return TryResult::kLocked;
}

void CloseLockFile(int fd) { close(fd); }

#endif

}  // namespace

FileLock::FileLock(FileLock&& other) noexcept : handle_(std::exchange(other.handle_, kNone)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    handle_ = std::exchange(other.handle_, kNone);
  }
  return *this;
}

void FileLock::Release() {
  if (handle_ != kNone) CloseLockFile(std::exchange(handle_, kNone));
}

LockResult FileLock::Take(const std::filesystem::path& lockFile, LockKind kind, bool create,
                          milliseconds wait) {
  Release();
  const Handle file = OpenLockFile(lockFile, create);
  if (file == kNone) return LockResult::kNoLockFile;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  milliseconds pause{1};
  for (TryResult tried; (tried = TryLock(file, kind)) != TryResult::kLocked;) {
    if (tried == TryResult::kFailed) {
      CloseLockFile(file);
      return LockResult::kNoLockFile;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      CloseLockFile(file);
      return LockResult::kTimedOut;
    }
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, kLongestPause);
  }
  handle_ = file;
  return LockResult::kHeld;
}

}  // namespace pixmuta::image
