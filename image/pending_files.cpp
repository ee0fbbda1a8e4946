#include "image/pending_files.h"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <vector>

namespace pixmuta::image {
namespace {

struct Pending {
  std::mutex mutex;
  std::vector<const std::filesystem::path*> paths;
};

// Made once and never destroyed: a stop may still hold its mutex while the process ends.
Pending& ThePending() {
  static Pending* pending = new Pending;
  return *pending;
}

}  // namespace

FileHandle PendingFile::Create(const std::filesystem::path& path, bool& taken) {
  Forget();
  Pending& pending = ThePending();
  const std::lock_guard<std::mutex> hold(pending.mutex);
  FileHandle file = CreateNewFile(path, taken);
  if (file) {
    path_ = path;
    pending.paths.push_back(&path_);
    known_ = true;
  }
  return file;
}

void PendingFile::Forget() {
  if (!known_) return;
  Pending& pending = ThePending();
  const std::lock_guard<std::mutex> hold(pending.mutex);
  pending.paths.erase(std::remove(pending.paths.begin(), pending.paths.end(), &path_),
                      pending.paths.end());
  known_ = false;
}

void RemovePendingFiles() {
  Pending& pending = ThePending();
  pending.mutex.lock();  // for good: no save makes or forgets a file after this
  for (const std::filesystem::path* path : pending.paths) {
    std::error_code error;
    std::filesystem::remove(*path, error);
  }
}

}  // namespace pixmuta::image
