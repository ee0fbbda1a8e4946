#include "cli/image_output.h"

#include <cerrno>

#include "cli/cli_text.h"
#include "cli/command_options.h"
#include "cli/file_problem.h"
#include "cli/image_input.h"
#include "cli/standard_streams.h"
#include "cli/system_reason.h"
#include "cli/text_encoding.h"
#include "image/messages.h"
#include "image/replace_file.h"

namespace pixmuta::cli {
namespace {

struct FormatRow {
  ImageFormat format;
  const char* name;
};

// clang-format off
constexpr FormatRow kFormats[] = {
    {ImageFormat::kBmp, "bmp"},
    {ImageFormat::kPpm, "ppm"},
    {ImageFormat::kPgm, "pgm"},
    {ImageFormat::kPng, "png"},
    {ImageFormat::kJpeg, "jpg"},
    {ImageFormat::kJpeg, "jpeg"},
    {ImageFormat::kWebp, "webp"},  // natively only
};
// clang-format on

// Formats that pixmuta-cli reads but does not write, by the extensions that name them.
constexpr struct {
  const char* extension;
  const char* name;
} kReadOnly[] = {
    {"gif", "GIF"},
    {"tif", "TIFF"},
    {"tiff", "TIFF"},
};

std::string Lowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

std::optional<ImageFormat> FormatFromName(const std::string& name) {
  for (const FormatRow& row : kFormats) {
    if (name == row.name) return row.format;
  }
  return std::nullopt;
}

std::optional<ImageFormat> FormatFromExtension(const std::filesystem::path& path) {
  const std::string extension = path.extension().u8string();
  if (extension.size() < 2) return std::nullopt;
  return FormatFromName(Lowered(extension.substr(1)));
}

const char* FormatExtension(ImageFormat format) {
  switch (format) {
    case ImageFormat::kBmp: return ".bmp";
    case ImageFormat::kPpm: return ".ppm";
    case ImageFormat::kPgm: return ".pgm";
    case ImageFormat::kPng: return ".png";
    case ImageFormat::kJpeg: return ".jpg";
    case ImageFormat::kWebp: return ".webp";
  }
  return ".bmp";
}

std::optional<ImageFormat> OutputFormat(const std::string& output,
                                        const std::optional<ImageFormat>& requested,
                                        std::ostream& err) {
  if (output == kStandardStream) return requested.value_or(ImageFormat::kBmp);
  const std::filesystem::path path = PathArgument(output);
  const std::optional<ImageFormat> named = FormatFromExtension(path);
  if (!named) {
    const std::string extension = Lowered(path.extension().u8string());
    for (const auto& row : kReadOnly) {
      if (extension.size() > 1 && extension.substr(1) == row.extension) {
        err << "pixmuta-cli: '" << output << "': " << extension << ": " << row.name
            << " can be read but not written (see pixmuta-cli --help)\n";
        return std::nullopt;
      }
    }
    err << "pixmuta-cli: '" << output
        << "' does not end in .bmp, .ppm, .pgm, .png, .jpg, .jpeg or .webp, so its format is "
           "unknown"
           " (see pixmuta-cli --help)\n";
    return std::nullopt;
  }
  if (requested && *requested != *named) {
    err << "pixmuta-cli: --format does not match the extension of '" << output
        << "' (see pixmuta-cli --help)\n";
    return std::nullopt;
  }
  return named;
}

bool QualityFitsFormat(const std::optional<int>& quality, ImageFormat format, std::ostream& err) {
  if (!quality || format == ImageFormat::kJpeg) return true;
  ReportUsageError(err, "--quality belongs with a JPEG output (.jpg, .jpeg or --format jpg)");
  return false;
}

int JpegQuality(const std::optional<int>& quality) {
  return quality.value_or(image::kDefaultJpegQuality);
}

bool WriteOutputBytes(const std::string& output, const std::vector<std::uint8_t>& bytes,
                      std::error_code& why) {
  why.clear();
  if (output == kStandardStream) {
    errno = 0;
    if (WriteStandardOutput(bytes)) return true;
    if (errno != 0) why = std::error_code(errno, std::generic_category());
    return false;
  }
  return image::WriteFileReplacing(PathArgument(output), bytes.data(), bytes.size(), why);
}

FailureText SaveFailure(const std::string& output, const std::error_code& why) {
  std::string text = ShiftJisToUtf8Lenient(image::kSaveFailedMessage);
  std::string reason = OutputProblem(output);
  if (reason.empty() && why) reason = SystemReason(why);
  if (!reason.empty()) text += ": " + reason;
  return {text, true};
}

}  // namespace pixmuta::cli
