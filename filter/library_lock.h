#pragma once
// Keeping the processes that share a filter library apart. Every read-check-write of the
// library (a save, with its look for the name and a --replace's rewrite) holds the library's
// lock alone; a read holds it beside other reads. The lock is taken on "NAME.lock" beside
// the library (pixmuta.ini.lock), made by the first save and never removed: a library
// replaced by renaming keeps its lock.

#include <chrono>
#include <filesystem>

#include "image/file_lock.h"

namespace pixmuta::filter {

// How long a save or a read waits for another process to let go of the library.
constexpr std::chrono::milliseconds kLibraryLockWait{10000};

std::filesystem::path LibraryLockFile(const std::filesystem::path& library);

// A save: the library's lock alone, the lock file made when missing. kNoLockFile when the
// folder does not let it be made.
image::LockResult LockLibraryForSaving(const std::filesystem::path& library, image::FileLock& lock,
                                       std::chrono::milliseconds wait = kLibraryLockWait);

// A read: the lock beside other readers. A library that has never been saved into has no
// lock file, and no reader makes one: it is read without a lock (kNoLockFile).
image::LockResult LockLibraryForReading(const std::filesystem::path& library, image::FileLock& lock,
                                        std::chrono::milliseconds wait = kLibraryLockWait);

}  // namespace pixmuta::filter
