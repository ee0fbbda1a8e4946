#pragma once
// Where the filter library is, decided once from the places a platform offers, in this
// order: the file PIXMUTA_LIBRARY names; pixmuta.ini in the start-up folder; the per-user
// library; a library shipped with the program, which is never written. A save goes to the
// library found, but for a shipped one it goes to the per-user place (the start-up folder
// where there is none), made first as a copy of the shipped library so that no name leaves
// the list. Where no library exists, a save makes pixmuta.ini in the start-up folder.

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace pixmuta::filter {

// The places a platform offers (filter/library_platform.h finds them for this process).
struct LibraryPlaces {
  std::optional<std::filesystem::path> named;  // PIXMUTA_LIBRARY; relative to startFolder
  std::filesystem::path startFolder;           // absolute
  std::optional<std::filesystem::path> user;   // the per-user library file, absolute
  std::vector<std::filesystem::path> shipped;  // shipped libraries, absolute, in order
};

enum class LibraryKind {
  kNamed,        // the file PIXMUTA_LIBRARY names, there or not
  kStartFolder,  // pixmuta.ini in the start-up folder
  kUser,         // the per-user library
  kShipped,      // shipped with the program: read, never written
  kNone,         // none yet: pixmuta.ini in the start-up folder, made by the first save
};

struct FilterLibraryPlace {
  std::filesystem::path path;  // where the names and filters are read
  LibraryKind kind = LibraryKind::kNone;
  // Where a save goes, and what that library is: path and kind themselves but for a
  // shipped library.
  std::filesystem::path saveTo;
  LibraryKind saveKind = LibraryKind::kNone;
};

FilterLibraryPlace FindFilterLibrary(const LibraryPlaces& places);

// Makes the place ready to take a save. For a shipped library: copies it to saveTo unless
// a file is there already, and from then on reads the copy (place becomes that library).
// Any other place is left as it is. false, with the reason in error, when the copy cannot
// be made; place is then unchanged.
bool MakeReadyForSave(FilterLibraryPlace& place, std::error_code& error);

}  // namespace pixmuta::filter
