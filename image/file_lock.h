#pragma once
// A lock that processes take on a file of its own beside the file they share, so that it
// outlives a file replaced by renaming. flock on Linux, LockFileEx on Windows; the operating
// system lets go of it when its holder ends, however it ends.

#include <chrono>
#include <filesystem>

namespace pixmuta::image {

enum class LockKind {
  kShared,     // readers: any number at once, never beside a writer
  kExclusive,  // a writer: alone
};

enum class LockResult {
  kHeld,
  kTimedOut,    // another holder kept it for the whole wait
  kNoLockFile,  // the lock file is not there (and was not to be made) or cannot be made
};

class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return handle_ != kNone; }
  void Release();

  // Takes the lock on lockFile, trying again with short pauses until wait has passed. With
  // create, a missing lock file is made (and left for the next holder); without it, a
  // missing one gives kNoLockFile.
  LockResult Take(const std::filesystem::path& lockFile, LockKind kind, bool create,
                  std::chrono::milliseconds wait);

 private:
#ifdef _WIN32
  using Handle = void*;
  static constexpr Handle kNone = nullptr;
#else
  using Handle = int;
  static constexpr Handle kNone = -1;
#endif
  Handle handle_ = kNone;
};

}  // namespace pixmuta::image
