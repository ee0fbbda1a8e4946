#include "image/replace_file.h"

#include <cerrno>
#include <system_error>

#include "image/file_handle.h"
#include "image/move_file_over.h"
#include "image/pending_files.h"
#include "image/unique_name.h"

namespace pixmuta::image {

namespace {

namespace fs = std::filesystem;

constexpr fs::perms kAnyWrite =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
// Names are drawn again when one is taken; this many taken in a row means something else
// is wrong with the folder.
constexpr int kNameAttempts = 100;

// An existing target must be a file that may be written; a missing one is fine.
bool TargetAcceptsSave(const fs::path& path, fs::file_status& status) {
  std::error_code error;
  status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) return true;
  if (error || status.type() != fs::file_type::regular) return false;
  return (status.permissions() & kAnyWrite) != fs::perms::none;
}

// A file of this save's own beside path, created here and now, and pending until it has
// been moved or removed.
FileHandle CreateTemporaryBeside(const fs::path& path, fs::path& temporary, PendingFile& pending) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporary = path;
    temporary += "." + UniqueNamePart() + ".saving";
    bool taken = false;
    FileHandle file = pending.Create(temporary, taken);
    if (file || !taken) return file;
  }
  return nullptr;
}

bool WriteAll(FileHandle file, const std::uint8_t* bytes, std::size_t count) {
  if (std::fwrite(bytes, 1, count, file.get()) != count) return false;
  if (!FlushToDisk(file.get())) return false;
  return std::fclose(file.release()) == 0;
}

// The error the system gave for the step that just failed, if it gave one.
void NoteFailure(std::error_code& why) {
  if (errno != 0) why = std::error_code(errno, std::generic_category());
}

}  // namespace

bool WriteFileReplacing(const fs::path& path, const std::uint8_t* bytes, std::size_t count) {
  std::error_code why;
  return WriteFileReplacing(path, bytes, count, why);
}

bool WriteFileReplacing(const fs::path& path, const std::uint8_t* bytes, std::size_t count,
                        std::error_code& why) {
  why.clear();
  fs::file_status target;
  if (!TargetAcceptsSave(path, target)) return false;

  fs::path temporary;
  PendingFile pending;
  errno = 0;
  FileHandle file = CreateTemporaryBeside(path, temporary, pending);
  if (!file) {
    NoteFailure(why);
    return false;
  }
  std::error_code error;
  errno = 0;
  if (!WriteAll(std::move(file), bytes, count)) {
    NoteFailure(why);
    fs::remove(temporary, error);
    return false;
  }
  if (fs::exists(target)) fs::permissions(temporary, target.permissions(), error);
  errno = 0;
  if (!MoveFileOver(temporary, path)) {
    NoteFailure(why);
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace pixmuta::image
