#include "image/move_file_over.h"

#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace pixmuta::image {

bool MoveFileOver(const std::filesystem::path& source, const std::filesystem::path& target) {
#ifdef _WIN32
  // std::filesystem::rename does not replace an existing file with every runtime.
  return MoveFileExW(source.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
  std::error_code error;
  std::filesystem::rename(source, target, error);
  return !error;
#endif
}

}  // namespace pixmuta::image
