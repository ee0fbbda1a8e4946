#pragma once
// What tells two paths of one file apart from paths of two files, looked up once a path.

#include <filesystem>
#include <map>
#include <string>

namespace pixmuta::cli {

// A key that two paths share exactly when they name one file: for an existing file its
// identity (device and file number, so links and hard links of it share it), for a path
// where nothing is yet its absolute form with ".", ".." and links of existing folders
// resolved.
class FilePlaces {
 public:
  virtual ~FilePlaces() = default;
  virtual std::string PlaceOf(const std::filesystem::path& path) = 0;
};

// The file system's own answers; the folders of paths where nothing is are resolved once
// a folder.
class FileSystemPlaces final : public FilePlaces {
 public:
  std::string PlaceOf(const std::filesystem::path& path) override;

 private:
  std::map<std::filesystem::path, std::filesystem::path> resolvedFolders_;
};

}  // namespace pixmuta::cli
