#include "cli/image_input.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "cli/cli_text.h"
#include "cli/file_problem.h"
#include "cli/standard_input.h"
#include "cli/text_encoding.h"
#include "image/file_handle.h"
#include "image/image_codecs.h"
#include "image/messages.h"
#include "image/open_image.h"
#include "image/replace_file.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;

// One of the system's messages, or pixmuta-cli's own words.
InputImage Failure(const std::string& message) { return InputImage{nullptr, {message}}; }
InputImage OwnFailure(const std::string& problem) { return InputImage{nullptr, {problem}}; }

// One of the system's messages, followed by why where it is known.
InputImage FailureWithReason(const char* message, const std::string& why) {
  std::string text = ShiftJisToUtf8Lenient(message);
  if (!why.empty()) text += ": " + why;
  return Failure(text);
}

bool IsCannotOpen(const char* message) { return std::string(message) == image::kCannotOpenMessage; }

// The Open sequence's result; its cannot-open message is followed by why, where the file
// tells (why() is asked only then).
template <class Why>
InputImage FromOpened(image::OpenedImage opened, Why why) {
  if (opened.image) return InputImage{std::move(opened.image), {}, opened.losses};
  const char* message = opened.message != nullptr ? opened.message : image::kCannotOpenMessage;
  // A format the Windows Imaging Component knew is told as a PNG or JPEG is.
  if (IsCannotOpen(message) && !opened.problem.empty()) return OwnFailure(opened.problem);
  return FailureWithReason(message, IsCannotOpen(message) ? why() : "");
}

InputImage FromDecoded(image::DecodedImage decoded) {
  if (decoded.image) return InputImage{std::move(decoded.image), {}, decoded.losses};
  if (decoded.outOfMemory) return Failure(ShiftJisToUtf8Lenient(image::kOutOfMemoryMessage));
  return OwnFailure(decoded.problem);
}

// A regular file whose first bytes are a PNG's or a JPEG's, read whole; none (and nothing
// read) for any other file, which Open then reads.
std::optional<image::ReadFormat> ReadCodecFile(const fs::path& path,
                                               std::vector<std::uint8_t>& whole) {
  image::FileHandle file = image::OpenForReading(path);
  if (!file) return std::nullopt;
  std::uint8_t head[8];
  const std::size_t got = image::ReadBytes(file.get(), head, sizeof head);
  const std::optional<image::ReadFormat> format = image::ReadFormatOf(head, got);
  if (!format) return format;
  const std::int64_t length = image::FileLength(file.get());
  if (length < 0 || std::uint64_t(length) > image::kMaxImageBytes) return std::nullopt;
  whole.resize(static_cast<std::size_t>(length));
  if (image::ReadBytes(file.get(), whole.data(), whole.size()) != whole.size()) {
    return std::nullopt;
  }
  return format;
}

// A folder of this process's own under the temporary folder, for handing standard input
// to the file readers; removed with its contents when the object goes.
class PrivateFolder {
 public:
  PrivateFolder() {
    static std::atomic<unsigned> counter{0};
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error) return;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
      const fs::path candidate =
          base / ("pixmuta-cli-" + std::to_string(stamp) + "-" + std::to_string(counter++));
      if (fs::create_directory(candidate, error)) {
        fs::permissions(candidate, fs::perms::owner_all, error);
        path_ = candidate;
        return;
      }
    }
  }
  ~PrivateFolder() {
    std::error_code error;
    if (!path_.empty()) fs::remove_all(path_, error);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

InputImage OpenStandardInput() {
  std::vector<std::uint8_t> bytes;
  const StreamRead read = ReadImageFromStandardInput(bytes);
  if (!read.ok) return FailureWithReason(read.message, read.reason);
  if (read.format == StreamFormat::kPng) {
    return FromDecoded(image::DecodeImage(image::ReadFormat::kPng, bytes));
  }
  if (read.format == StreamFormat::kJpeg) {
    return FromDecoded(image::DecodeImage(image::ReadFormat::kJpeg, bytes));
  }
  // The readers know a file by its name as well as its bytes: the copy is named by its
  // format, which its first bytes told, and the reader then checks them in full.
  PrivateFolder folder;
  const bool bmp = read.format == StreamFormat::kBmp;
  const fs::path copy = folder.path() / (bmp ? "standard-input.bmp" : "standard-input.ppm");
  if (folder.path().empty() || !image::WriteFileReplacing(copy, bytes.data(), bytes.size())) {
    return OwnFailure("standard input cannot be kept in the temporary folder");
  }
  bytes = std::vector<std::uint8_t>();  // the reader reads the copy
  return FromOpened(image::OpenImageFile(copy), [&read, &copy]() -> std::string {
    return read.endedEarly ? "the image ends early" : FormatProblem(copy);
  });
}

}  // namespace

InputImage OpenInputImage(const std::string& argument) {
  if (argument == kStandardStream) return OpenStandardInput();
  const fs::path path = PathArgument(argument);
  std::vector<std::uint8_t> bytes;
  if (const std::optional<image::ReadFormat> format = ReadCodecFile(path, bytes)) {
    return FromDecoded(image::DecodeImage(*format, bytes));
  }
  return FromOpened(image::OpenImageFile(path), [&argument] { return InputProblem(argument); });
}

}  // namespace pixmuta::cli
