#include "cli/batch_plan.h"

#include <system_error>
#include <unordered_map>

#include "cli/cli_text.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace pixmuta::cli {

namespace fs = std::filesystem;

namespace {

// "i" and the identity of the file at path; false when nothing (readable) is there.
bool FileIdentity(const fs::path& path, std::string& key) {
#ifdef _WIN32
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

std::vector<BatchFile> PlanBatch(const std::vector<std::string>& inputs, const std::string& dir,
                                 const std::vector<const char*>& extensions, FilePlaces& places) {
  // The first INPUT at each place, and the INPUT whose output is at each place.
  std::unordered_map<std::string, std::size_t> inputAt;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    inputAt.emplace(places.PlaceOf(PathArgument(inputs[i])), i);
  }
  std::unordered_map<std::string, std::size_t> outputOf;

  const fs::path folder = PathArgument(dir);
  std::vector<BatchFile> files;
  files.reserve(inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    BatchFile file;
    file.input = inputs[i];
    fs::path name = PathArgument(inputs[i]).filename();
    name.replace_extension(extensions[i]);
    file.output = (folder / name).u8string();
    const std::string place = places.PlaceOf(PathArgument(file.output));
    const auto input = inputAt.find(place);
    const auto earlier = outputOf.find(place);
    if (input != inputAt.end()) {
      file.refusal = "the output " + file.output + " would overwrite the input " +
                     inputs[input->second] + ", so it was not filtered";
    } else if (earlier != outputOf.end()) {
      file.refusal = "the output " + file.output + " is already the output of " +
                     inputs[earlier->second] + ", so it was not filtered";
    } else {
      outputOf.emplace(place, i);
    }
    files.push_back(std::move(file));
  }
  return files;
}

std::vector<BatchFile> PlanBatch(const std::vector<std::string>& inputs, const std::string& dir,
                                 const char* extension, FilePlaces& places) {
  return PlanBatch(inputs, dir, std::vector<const char*>(inputs.size(), extension), places);
}

}  // namespace pixmuta::cli
