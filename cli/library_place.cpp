#include "cli/library_place.h"

#include <system_error>

#include "cli/cli_text.h"
#include "filter/filter_library.h"
#include "filter/library_platform.h"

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

}  // namespace pixmuta::cli
