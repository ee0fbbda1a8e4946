#include "image/move_file_over.h"

#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace pixmuta::image {

#ifdef _WIN32

namespace {

// While another writer is replacing the same target, the target refuses to be replaced
// (access denied, or a sharing violation) for a moment; the move is tried again for about
// a second before it counts as failed.
constexpr int kMoveAttempts = 100;
constexpr DWORD kPauseMilliseconds = 10;

bool IsMomentary(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
}

}  // namespace

bool MoveFileOver(const std::filesystem::path& source, const std::filesystem::path& target) {
  // std::filesystem::rename does not replace an existing file with every runtime.
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(source.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
      return true;
    }
    if (attempt == kMoveAttempts || !IsMomentary(GetLastError())) return false;
    Sleep(kPauseMilliseconds);
  }
}

#else

bool MoveFileOver(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::error_code error;
  std::filesystem::rename(source, target, error);
  return !error;
}

#endif

}  // namespace pixmuta::image
