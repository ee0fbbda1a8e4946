#include "cli/image_output.h"

#include "cli/cli_text.h"
#include "cli/file_problem.h"
#include "cli/image_input.h"
#include "cli/standard_streams.h"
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
    {ImageFormat::kWebp, "webp"},  // natively only
};
// clang-format on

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
    case ImageFormat::kWebp: return ".webp";
  }
  return ".bmp";
}

std::optional<ImageFormat> OutputFormat(const std::string& output,
                                        const std::optional<ImageFormat>& requested,
                                        std::ostream& err) {
  if (output == kStandardStream) return requested.value_or(ImageFormat::kBmp);
  const std::optional<ImageFormat> named = FormatFromExtension(PathArgument(output));
  if (!named) {
    err << "pixmuta-cli: '" << output
        << "' does not end in .bmp, .ppm, .pgm, .png or .webp, so its format is unknown"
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

bool WriteOutputBytes(const std::string& output, const std::vector<std::uint8_t>& bytes) {
  if (output == kStandardStream) return WriteStandardOutput(bytes);
  return image::WriteFileReplacing(PathArgument(output), bytes.data(), bytes.size());
}

FailureText SaveFailure(const std::string& output) {
  std::string text = ShiftJisToUtf8Lenient(image::kSaveFailedMessage);
  const std::string why = OutputProblem(output);
  if (!why.empty()) text += ": " + why;
  return {text, true};
}

}  // namespace pixmuta::cli
