#include "filter/library_lock.h"

namespace pixmuta::filter {

std::filesystem::path LibraryLockFile(const std::filesystem::path& library) {
  std::filesystem::path lockFile = library;
  lockFile += ".lock";
  return lockFile;
}

image::LockResult LockLibraryForSaving(const std::filesystem::path& library, image::FileLock& lock,
                                       std::chrono::milliseconds wait) {
  return lock.Take(LibraryLockFile(library), image::LockKind::kExclusive, true, wait);
}

image::LockResult LockLibraryForReading(const std::filesystem::path& library, image::FileLock& lock,
                                        std::chrono::milliseconds wait) {
  return lock.Take(LibraryLockFile(library), image::LockKind::kShared, false, wait);
}

}  // namespace pixmuta::filter
