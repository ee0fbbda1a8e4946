#include "cli/file_problem.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "cli/cli_text.h"
#include "cli/image_input.h"
#include "cli/system_reason.h"
#include "image/file_handle.h"
#include "image/pending_files.h"

namespace pixmuta::cli {

namespace fs = std::filesystem;

std::string FormatProblem(const fs::path& path) {
  image::FileHandle file = image::OpenForReading(path);
  std::uint8_t head[2];
  const std::size_t got = file ? image::ReadBytes(file.get(), head, sizeof head) : 0;
  return FormatProblemOf(head, got);
}

std::string FormatProblemOf(const std::uint8_t* head, std::size_t got) {
  if (got == 0) return "the file is empty";
  if (got >= 2 && head[0] == 'B' && head[1] == 'M') {
    return "the BMP is damaged, cut short or of a kind that is not read";
  }
  if (got >= 2 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6') {
    return "the PPM or PGM is damaged, cut short or of a kind that is not read";
  }
  return "it is not an image of a known format (BMP, PPM, PGM, PNG or JPEG)";
}

std::string InputProblem(const std::string& argument) {
  if (argument == kStandardStream) return "";
  const fs::path path = PathArgument(argument);
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) return "there is no such file";
  if (status.type() == fs::file_type::directory) return "it is a folder";
  // Cleared first, so that an EACCES left by an earlier call is not taken for this open's reason.
  errno = 0;
  if (!image::OpenFile(path, "rb")) {
    return errno == EACCES || errno == EPERM ? "permission denied" : "it cannot be opened";
  }
  return FormatProblem(path);
}

std::string OutputProblem(const std::string& argument) {
  if (argument == kStandardStream) return "";
  const fs::path path = PathArgument(argument);
  std::error_code error;
  if (fs::is_directory(path, error)) return "it is a folder";
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  if (!fs::exists(folder, error)) return "there is no folder " + folder.u8string();
  if (!fs::is_directory(folder, error)) return folder.u8string() + " is not a folder";
  const fs::path probe = folder / ".pixmuta-cli-write-check";
  bool taken = false;
  errno = 0;
  image::PendingFile pending;
  if (image::FileHandle file = pending.Create(probe, taken)) {
    file.reset();
    fs::remove(probe, error);
    return "";
  }
  if (errno == EACCES || errno == EPERM || errno == EROFS) return "permission denied";
  if (errno != 0) {
    return "no file can be made in " + folder.u8string() + ": " +
           SystemReason(std::error_code(errno, std::generic_category()));
  }
  return "";
}

std::string OutputFolderProblem(const fs::path& folder, const std::error_code& made) {
  std::error_code error;
  if (fs::exists(folder, error)) return "it is not a folder";
  // A file on the way to it makes every step below it fail.
  for (fs::path above = folder.parent_path(); !above.empty() && above != above.root_path();
       above = above.parent_path()) {
    if (fs::exists(above, error) && !fs::is_directory(above, error)) {
      return above.u8string() + " is not a folder";
    }
  }
  return made ? SystemReason(made) : "it cannot be made";
}

std::string FileNameInMessage(const std::string& argument, bool output) {
  if (argument == kStandardStream) return output ? "standard output" : "standard input";
  return argument;
}

}  // namespace pixmuta::cli
