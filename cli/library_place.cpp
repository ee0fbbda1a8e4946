/*
 * Settles on one library path by trying the candidates in turn and stopping at the first that
 * applies. A path named by the option or the variable is taken without a look at the disk, so a
 * mistyped one shows only later, when the file is used. The two default places count only when
 * something exists there.
 */
#include "cli/library_place.h"

#include <cstdlib>
#include <system_error>

#include "cli/cli_text.h"
#include "filter/filter_library.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;

// An environment variable as a path; none when it is not set or empty.
std::optional<fs::path> PathVariable(const char* name) {
#ifdef _WIN32
  const std::wstring wide(name, name + std::char_traits<char>::length(name));
  const wchar_t* value = _wgetenv(wide.c_str());
  if (value == nullptr || *value == L'\0') return std::nullopt;
  return fs::path(value);
#else
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return fs::u8path(value);
#endif
}

std::optional<fs::path> UserLibrary() {
#ifdef _WIN32
  const std::optional<fs::path> appData = PathVariable("APPDATA");
  if (!appData) return std::nullopt;
  return *appData / "Pixmuta" / filter::kFilterLibraryFile;
#else
  // A relative XDG_CONFIG_HOME is to be ignored, as the XDG base directories have it.
  std::optional<fs::path> config = PathVariable("XDG_CONFIG_HOME");
  if (!config || config->is_relative()) {
    const std::optional<fs::path> home = PathVariable("HOME");
    if (!home) return std::nullopt;
    config = *home / ".config";
  }
  return *config / "pixmuta" / filter::kFilterLibraryFile;
#endif
}

bool Exists(const fs::path& path) {
  std::error_code error;
  // A path that cannot be examined, such as one inside a folder without search permission, counts
  // as not there, and the search moves on.
  return fs::status(path, error).type() != fs::file_type::not_found && !error;
}

}  // namespace

LibraryPlace FindLibrary(const std::optional<std::string>& option) {
  if (option) return {PathArgument(*option), *option};
  if (const std::optional<fs::path> named = PathVariable("PIXMUTA_LIBRARY")) {
    return {*named, named->u8string()};
  }
  // Only this place sets currentFolder; a pixmuta.ini named through the option or the variable
  // gets no such remark in messages.
  const LibraryPlace here{filter::kFilterLibraryFile, filter::kFilterLibraryFile.u8string(), true};
  if (Exists(here.path)) return here;
  if (const std::optional<fs::path> user = UserLibrary()) {
    if (Exists(*user)) return {*user, user->u8string()};
  }
  // The path is returned though nothing exists there, so callers must be ready for a missing file.
  return here;
}

}  // namespace pixmuta::cli
