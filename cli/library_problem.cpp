#include "cli/library_problem.h"

#include <system_error>

#include "filter/filter_library.h"
#include "image/file_handle.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;

const char* Reason() {
  std::error_code error;
  const fs::file_status status = fs::status(filter::kFilterLibraryFile, error);
  if (status.type() == fs::file_type::not_found) return "there is no such file";
  if (status.type() == fs::file_type::directory) return "it is a folder";
  if (!image::OpenFile(filter::kFilterLibraryFile, "r")) return "permission denied";
  return "it cannot be read to its end";
}

}  // namespace

bool LibraryIsMissing() {
  std::error_code error;
  return fs::status(filter::kFilterLibraryFile, error).type() == fs::file_type::not_found;
}

void ReportUnreadableLibrary(std::ostream& err) {
  err << "pixmuta-cli: cannot read the filter library " << filter::kFilterLibraryFile.string()
      << " in the current directory: " << Reason() << '\n';
}

}  // namespace pixmuta::cli
