#pragma once
// Where pixmuta-cli keeps the filter library: --library FILE; else the file the
// PIXMUTA_LIBRARY variable names; else pixmuta.ini in the current folder when there is
// one; else the user's configuration folder's (pixmuta/pixmuta.ini under $XDG_CONFIG_HOME,
// or ~/.config when that is not set; Pixmuta\pixmuta.ini under %APPDATA% on Windows) when
// there is one; else pixmuta.ini in the current folder, where a first --save-filter makes
// it.

#include <filesystem>
#include <optional>
#include <string>

namespace pixmuta::cli {

struct LibraryPlace {
  std::filesystem::path path;
  std::string shown;  // as messages name it (UTF-8)
  bool currentFolder = false;
};

// option is --library's value (UTF-8), when given.
LibraryPlace FindLibrary(const std::optional<std::string>& option);

}  // namespace pixmuta::cli
