#pragma once
// Writing a whole file so that a failure never leaves the old one damaged.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "image/file_handle.h"
#include "image/pending_files.h"
#include "image/row_stream.h"

namespace pixmuta::image {

// Writes count bytes to a new file beside path, flushed to disk, and then moves it over
// path in one step, keeping an existing target's permissions. The new file is created
// under a name of its own ("NAME.XXXXXXXXXXXXXXXX.saving", never an existing file), so
// writers of one target at the same moment each write a whole file of their own and the
// last to move wins. false when any step fails (the target is not a writable regular file,
// the folder refuses the new file, the disk is full); the old file is then as it was.
bool WriteFileReplacing(const std::filesystem::path& path, const std::uint8_t* bytes,
                        std::size_t count);
// The same, with why set to the system's error of the step that failed (ENOSPC for a full
// disk) when the system told one, and cleared otherwise.
bool WriteFileReplacing(const std::filesystem::path& path, const std::uint8_t* bytes,
                        std::size_t count, std::error_code& why);

// The same file written in pieces as they are made: Begin creates the new file beside path,
// Put adds bytes to it, Commit flushes it to disk and moves it over path. A replacement not
// committed removes its file when it ends, leaving the old one as it was.
class FileReplacement final : public ByteSink {
 public:
  FileReplacement() = default;
  ~FileReplacement() override;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // false, with why as WriteFileReplacing sets it, when the target does not accept a save
  // or the new file cannot be made.
  bool Begin(const std::filesystem::path& path, std::error_code& why);
  // false once a write has failed; the error is kept for Commit.
  bool Put(const std::uint8_t* bytes, std::size_t count) override;
  bool PutAt(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count) override;
  bool Seeks() const override { return true; }
  // false, with why, when a write failed or the file cannot be flushed or moved; the new
  // file is then removed.
  bool Commit(std::error_code& why);

 private:
  void Remove();

  std::filesystem::path path_;
  std::filesystem::path temporary_;
  std::filesystem::file_status target_;
  PendingFile pending_;
  FileHandle file_;
  bool failed_ = false;
  std::error_code writeError_;
};

}  // namespace pixmuta::image
