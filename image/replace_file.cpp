#include "image/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "image/move_file_over.h"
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
  FileReplacement replacement;
  if (!replacement.Begin(path, why)) return false;
  replacement.Put(bytes, count);
  return replacement.Commit(why);
}

FileReplacement::~FileReplacement() { Remove(); }

void FileReplacement::Remove() {
  if (temporary_.empty()) return;
  file_.reset();
  std::error_code error;
  fs::remove(temporary_, error);
  temporary_.clear();
}

bool FileReplacement::Begin(const fs::path& path, std::error_code& why) {
  why.clear();
  path_ = path;
  if (!TargetAcceptsSave(path, target_)) return false;
  errno = 0;
  file_ = CreateTemporaryBeside(path, temporary_, pending_);
  if (!file_) {
    temporary_.clear();
    NoteFailure(why);
    return false;
  }
  // Rows come a few kilobytes at a time; the disk takes them in larger pieces.
  std::setvbuf(file_.get(), nullptr, _IOFBF, std::size_t(1) << 20);
  return true;
}

bool FileReplacement::Put(const std::uint8_t* bytes, std::size_t count) {
  if (failed_ || !file_) return false;
  errno = 0;
  if (std::fwrite(bytes, 1, count, file_.get()) != count) {
    failed_ = true;
    NoteFailure(writeError_);
    return false;
  }
  return true;
}

bool FileReplacement::PutAt(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count) {
  if (failed_ || !file_) return false;
  errno = 0;
#ifdef _WIN32
  const bool placed = _fseeki64(file_.get(), static_cast<std::int64_t>(offset), SEEK_SET) == 0;
#else
  const bool placed = fseeko(file_.get(), static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
  if (!placed) {
    failed_ = true;
    NoteFailure(writeError_);
    return false;
  }
  return Put(bytes, count);
}

bool FileReplacement::Commit(std::error_code& why) {
  why.clear();
  if (!file_) return false;
  errno = 0;
  const bool written = !failed_ && FlushToDisk(file_.get()) && std::fclose(file_.release()) == 0;
  if (!written) {
    if (failed_) {
      why = writeError_;
    } else {
      NoteFailure(why);
    }
    Remove();
    return false;
  }
  std::error_code error;
  if (fs::exists(target_)) fs::permissions(temporary_, target_.permissions(), error);
  errno = 0;
  if (!MoveFileOver(temporary_, path_)) {
    NoteFailure(why);
    Remove();
    return false;
  }
  temporary_.clear();
  return true;
}

}  // namespace pixmuta::image
