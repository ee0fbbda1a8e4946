#pragma once
// The files that saves have made beside their targets and not yet moved into place or
// removed ("NAME.XXXXXXXXXXXXXXXX.saving"). A process told to stop removes them before it
// ends (RemovePendingFiles), so that a stopped save leaves nothing behind.

#include <filesystem>

#include "image/file_handle.h"

namespace pixmuta::image {

// One save's file, known from its making until it is forgotten (when the file has been moved
// or removed, and at the latest when this is destroyed).
class PendingFile {
 public:
  PendingFile() = default;
  ~PendingFile() { Forget(); }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // CreateNewFile, the new file known as pending in the same step: a stop comes either
  // before it is made or after it is known. Forgets an earlier one.
  FileHandle Create(const std::filesystem::path& path, bool& taken);
  void Forget();

 private:
  std::filesystem::path path_;
  bool known_ = false;
};

// Removes every pending file and makes no more: from here on, a save that would make one
// waits until the process has ended. For the moment a process is told to stop.
void RemovePendingFiles();

}  // namespace pixmuta::image
