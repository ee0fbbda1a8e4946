#pragma once
// Where each INPUT of a batch is written, and which are refused before any work: an output
// that would land on an INPUT of the batch, or on the output of an earlier INPUT. Paths are
// told apart by the file they name (FilePlaces), each looked up once.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

struct BatchFile {
  std::string input;    // as given (UTF-8)
  std::string output;   // DIR/NAME.EXT (UTF-8)
  std::string refusal;  // set when the file is refused before any work
};

// Each path is looked up in places once, so the plan takes time in proportion to the
// number of files. extensions has one for each INPUT, its output format's, with its dot.
std::vector<BatchFile> PlanBatch(const std::vector<std::string>& inputs, const std::string& dir,
                                 const std::vector<const char*>& extensions, FilePlaces& places);
// The same, every output with one extension.
std::vector<BatchFile> PlanBatch(const std::vector<std::string>& inputs, const std::string& dir,
                                 const char* extension, FilePlaces& places);

}  // namespace pixmuta::cli
