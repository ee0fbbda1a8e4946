/*
 * Turns a path into a text key for telling files apart: "i" with device and file number when the
 * file can be identified, otherwise "p" with a resolved path. The differing first letters keep the
 * two kinds of key from matching. Folders resolved for the second kind stay in resolvedFolders_ as
 * long as the object lives.
 */
#include "cli/file_place.h"

#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;

// "i" and the identity of the file at path; false when nothing (readable) is there.
bool FileIdentity(const fs::path& path, std::string& key) {
#ifdef _WIN32
  // Access 0 asks for attributes without reading data, and FILE_FLAG_BACKUP_SEMANTICS is what lets
  // CreateFileW open a folder too.
  HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  if (!known) return false;
  key = "i" + std::to_string(info.dwVolumeSerialNumber) + ":" +
        std::to_string((std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
#else
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return false;
  key = "i" + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
#endif
  return true;
}

}  // namespace

std::string FileSystemPlaces::PlaceOf(const fs::path& path) {
  std::string key;
  if (FileIdentity(path, key)) return key;
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  const fs::path name = absolute.filename();
  // A path such as "out/" has an empty last name, so there is nothing to join to a cached folder
  // and the whole path is resolved.
  if (name.empty() || name == "." || name == "..") {
    return "p" + fs::weakly_canonical(absolute, error).u8string();
  }
  // Nothing is at path, so only its folder has links and dots to resolve.
  const fs::path folder = absolute.parent_path();
  auto found = resolvedFolders_.find(folder);
  if (found == resolvedFolders_.end()) {
    found = resolvedFolders_.emplace(folder, fs::weakly_canonical(folder, error)).first;
  }
  return "p" + (found->second / name).u8string();
}

}  // namespace pixmuta::cli
