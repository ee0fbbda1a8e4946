#pragma once
// Where pixmuta-cli keeps the filter library: --library FILE; else the one place the Windows
// program finds too (filter/library_place.h): the file PIXMUTA_LIBRARY names; else
// pixmuta.ini in the current folder when there is one; else the user's own library when
// there is one; else the library shipped with the program, which a save copies to the
// user's place first; else pixmuta.ini in the current folder, where a first --save-filter
// makes it.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "filter/library_place.h"

namespace pixmuta::cli {

struct LibraryPlace {
  std::filesystem::path path;
  std::string shown;  // as messages name it (UTF-8)
  bool currentFolder = false;
};

// option is --library's value (UTF-8), when given.
LibraryPlace FindLibrary(const std::optional<std::string>& option);

// The library a save goes into: FindLibrary's, but for a shipped library the user's copy of
// it, made here when it is not there yet. None, after a message on err, when the copy
// cannot be made.
std::optional<LibraryPlace> FindLibraryForSave(const std::optional<std::string>& option,
                                               std::ostream& err);

}  // namespace pixmuta::cli
