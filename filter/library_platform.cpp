#include "filter/library_platform.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "filter/filter_library.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace pixmuta::filter {
namespace {

namespace fs = std::filesystem;

// An environment variable as a path; none when it is not set or empty.
std::optional<fs::path> PathVariable(const char* name) {
#ifdef _WIN32
  // The process's own environment, which SetEnvironmentVariable changes too.
  const std::wstring wide(name, name + std::char_traits<char>::length(name));
  std::wstring value(64, L'\0');
  for (;;) {
    const DWORD length = GetEnvironmentVariableW(wide.c_str(), value.data(), DWORD(value.size()));
    if (length == 0) return std::nullopt;
    if (length < value.size()) {
      value.resize(length);
      return fs::path(value);
    }
    value.resize(length);
  }
#else
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return fs::u8path(value);
#endif
}

// The folder of the running program's file; none when it cannot be told.
std::optional<fs::path> ProgramFolder() {
#ifdef _WIN32
  std::wstring module(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, module.data(), DWORD(module.size()));
    if (length == 0) return std::nullopt;
    if (length < module.size()) {
      module.resize(length);
      return fs::path(module).parent_path();
    }
    module.resize(module.size() * 2);
  }
#else
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return program.parent_path();
#endif
}

std::optional<fs::path> UserLibrary() {
#ifdef _WIN32
  const std::optional<fs::path> appData = PathVariable("APPDATA");
  if (!appData) return std::nullopt;
  return *appData / "Pixmuta" / kFilterLibraryFile;
#else
  // A relative XDG_CONFIG_HOME is to be ignored, as the XDG base directories have it.
  std::optional<fs::path> config = PathVariable("XDG_CONFIG_HOME");
  if (!config || config->is_relative()) {
    const std::optional<fs::path> home = PathVariable("HOME");
    if (!home) return std::nullopt;
    config = *home / ".config";
  }
  return *config / "pixmuta" / kFilterLibraryFile;
#endif
}

std::vector<fs::path> ShippedLibraries() {
  std::vector<fs::path> shipped;
  const std::optional<fs::path> folder = ProgramFolder();
#ifdef _WIN32
  if (folder) shipped.push_back(*folder / kFilterLibraryFile);
#else
  if (folder) shipped.push_back(folder->parent_path() / "share" / "pixmuta" / kFilterLibraryFile);
  const std::optional<fs::path> dirs = PathVariable("XDG_DATA_DIRS");
  const std::string list = dirs ? dirs->string() : "/usr/local/share/:/usr/share/";
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const fs::path dir = list.substr(start, end - start);
    // Relative folders are to be ignored, as for XDG_CONFIG_HOME.
    if (dir.is_absolute()) shipped.push_back(dir / "pixmuta" / kFilterLibraryFile);
    start = end + 1;
  }
#endif
  return shipped;
}

}  // namespace

LibraryPlaces PlatformLibraryPlaces() {
  LibraryPlaces places;
  places.named = PathVariable("PIXMUTA_LIBRARY");
  std::error_code error;
  places.startFolder = fs::current_path(error);
  if (error) places.startFolder = ".";
  // Kept whole, so that a later change of the current folder does not move it.
  if (const std::optional<fs::path> user = UserLibrary()) places.user = places.startFolder / *user;
  places.shipped = ShippedLibraries();
  return places;
}

}  // namespace pixmuta::filter
