#include "image/replace_file.h"

#include <system_error>

#include "image/file_handle.h"
#include "image/move_file_over.h"

namespace pixmuta::image {

namespace {

namespace fs = std::filesystem;

constexpr fs::perms kAnyWrite =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

// An existing target must be a file that may be written; a missing one is fine.
bool TargetAcceptsSave(const fs::path& path, fs::file_status& status) {
  std::error_code error;
  status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) return true;
  if (error || status.type() != fs::file_type::regular) return false;
  return (status.permissions() & kAnyWrite) != fs::perms::none;
}

bool WriteAll(const fs::path& path, const std::uint8_t* bytes, std::size_t count) {
  FileHandle file = OpenForWriting(path);
  if (!file) return false;
  if (std::fwrite(bytes, 1, count, file.get()) != count) return false;
  if (!FlushToDisk(file.get())) return false;
  return std::fclose(file.release()) == 0;
}

}  // namespace

bool WriteFileReplacing(const fs::path& path, const std::uint8_t* bytes, std::size_t count) {
  fs::file_status target;
  if (!TargetAcceptsSave(path, target)) return false;

  fs::path temporary = path;
  temporary += ".saving";
  std::error_code error;
  const fs::file_type leftover = fs::symlink_status(temporary, error).type();
  if (leftover != fs::file_type::not_found && leftover != fs::file_type::regular) return false;
  if (!WriteAll(temporary, bytes, count)) {
    fs::remove(temporary, error);
    return false;
  }
  if (fs::exists(target)) fs::permissions(temporary, target.permissions(), error);
  if (!MoveFileOver(temporary, path)) {
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace pixmuta::image
