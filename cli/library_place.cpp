#include "cli/library_place.h"

#include <system_error>

#include "cli/cli_text.h"
#include "filter/filter_library.h"
#include "filter/library_lock.h"
#include "filter/library_platform.h"
#include "image/file_handle.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;
using filter::LibraryKind;

LibraryPlace Shown(const filter::FilterLibraryPlace& place, const filter::LibraryPlaces& places) {
  switch (place.kind) {
    case LibraryKind::kNamed: return {place.path, places.named->u8string()};
    case LibraryKind::kStartFolder:
    case LibraryKind::kNone: return {place.path, filter::kFilterLibraryFile.u8string(), true};
    case LibraryKind::kUser:
    case LibraryKind::kShipped: break;
  }
  return {place.path, place.path.u8string()};
}

}  // namespace

LibraryPlace FindLibrary(const std::optional<std::string>& option) {
  if (option) return {PathArgument(*option), *option};
  const filter::LibraryPlaces places = filter::PlatformLibraryPlaces();
  return Shown(filter::FindFilterLibrary(places), places);
}

std::optional<LibraryPlace> FindLibraryForSave(const std::optional<std::string>& option,
                                               std::ostream& err) {
  if (option) return FindLibrary(option);
  const filter::LibraryPlaces places = filter::PlatformLibraryPlaces();
  filter::FilterLibraryPlace place = filter::FindFilterLibrary(places);
  const fs::path shipped = place.path;
  std::error_code error;
  if (!filter::MakeReadyForSave(place, error)) {
    err << "pixmuta-cli: cannot copy the filter library " << shipped.u8string() << " to "
        << place.saveTo.u8string() << " to save into it: " << error.message() << '\n';
    return std::nullopt;
  }
  return Shown(place, places);
}

namespace {

std::string Reason(const fs::path& path) {
  if (image::NamesADevice(path)) return "it is a device, not a regular file";
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  switch (status.type()) {
    case fs::file_type::not_found: return "there is no such file";
    case fs::file_type::directory: return "it is a folder";
    case fs::file_type::fifo: return "it is a FIFO, not a regular file";
    case fs::file_type::character:
    case fs::file_type::block: return "it is a device, not a regular file";
    case fs::file_type::regular: break;
    default: return "it is not a regular file";
  }
  if (!image::OpenFile(path, "r")) return "permission denied";
  if (fs::file_size(path, error) > std::uintmax_t(filter::kLargestLibrary)) {
    return "it is larger than the limit of " + std::to_string(filter::kLargestLibrary) + " bytes";
  }
  return "it cannot be read to its end";
}

}  // namespace

bool LibraryIsMissing(const LibraryPlace& library) {
  std::error_code error;
  return fs::status(library.path, error).type() == fs::file_type::not_found &&
         !image::NamesADevice(library.path);
}

bool LibraryIsNoRegularFile(const LibraryPlace& library) {
  std::error_code error;
  const fs::file_type type = fs::status(library.path, error).type();
  return (type != fs::file_type::not_found && type != fs::file_type::regular) ||
         image::NamesADevice(library.path);
}

std::vector<std::string> LibraryPlacesLookedAt(const std::optional<std::string>& option) {
  if (option) return {*option};
  const filter::LibraryPlaces places = filter::PlatformLibraryPlaces();
  if (places.named) return {places.named->u8string()};
  std::vector<std::string> looked{(places.startFolder / filter::kFilterLibraryFile).u8string()};
  if (places.user) looked.push_back(places.user->u8string());
  for (const fs::path& shipped : places.shipped) looked.push_back(shipped.u8string());
  return looked;
}

std::string LibraryInMessage(const LibraryPlace& library) {
  return library.shown + (library.currentFolder ? " in the current directory" : "");
}

void ReportUnreadableLibrary(const LibraryPlace& library, std::ostream& err) {
  err << "pixmuta-cli: cannot read the filter library " << LibraryInMessage(library) << ": "
      << Reason(library.path) << '\n';
}

bool ReportLockProblem(const LibraryPlace& library, image::LockResult result, bool saving,
                       std::ostream& err) {
  // A reader reads a library that has no lock file yet without one.
  if (result == image::LockResult::kHeld || (!saving && result == image::LockResult::kNoLockFile)) {
    return false;
  }
  const std::string lockFile = library.shown + ".lock";
  if (result == image::LockResult::kTimedOut) {
    err << "pixmuta-cli: cannot " << (saving ? "save into" : "read") << " the filter library "
        << LibraryInMessage(library) << ": another process has held its lock, " << lockFile
        << ", for " << filter::kLibraryLockWait.count() / 1000 << " seconds\n";
  } else {
    err << "pixmuta-cli: cannot save into the filter library " << LibraryInMessage(library)
        << ": its lock file " << lockFile << " cannot be made or locked\n";
  }
  return true;
}

}  // namespace pixmuta::cli
