/*
 * Words a failed read of the library by examining the path again afterwards, so the reason given
 * is what the disk shows at that moment.
 */
#include "cli/library_problem.h"

#include <system_error>

#include "image/file_handle.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;

// The order matters: opening is tried only once the path is known to be neither missing nor a
// folder, and when that works too, only the reading itself is left to blame.
const char* Reason(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) return "there is no such file";
  if (status.type() == fs::file_type::directory) return "it is a folder";
  if (!image::OpenFile(path, "r")) return "permission denied";
  return "it cannot be read to its end";
}

}  // namespace

bool LibraryIsMissing(const LibraryPlace& library) {
  // Taking an error_code keeps status from throwing; a path that cannot be examined does not count
  // as missing.
  std::error_code error;
  return fs::status(library.path, error).type() == fs::file_type::not_found;
}

std::string LibraryInMessage(const LibraryPlace& library) {
  return library.shown + (library.currentFolder ? " in the current directory" : "");
}

void ReportUnreadableLibrary(const LibraryPlace& library, std::ostream& err) {
  err << "pixmuta-cli: cannot read the filter library " << LibraryInMessage(library) << ": "
      << Reason(library.path) << '\n';
}

}  // namespace pixmuta::cli
