/*
 * Maps format names and file extensions to ImageFormat and back. An extension loses its dot, is
 * lowered and is then looked up as a name, so both share kFormats; FormatExtension has its own
 * switch, which a new format needs too.
 */
#include "cli/image_format.h"

namespace pixmuta::cli {
namespace {

struct FormatRow {
  ImageFormat format;
  const char* name;
};

constexpr FormatRow kFormats[] = {
    {ImageFormat::kBmp, "bmp"},
    {ImageFormat::kPpm, "ppm"},
    {ImageFormat::kPgm, "pgm"},
    {ImageFormat::kPng, "png"},
};

// Changes ASCII letters only, whatever the locale.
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
  // No extension, or a bare dot as in "name.", names nothing.
  if (extension.size() < 2) return std::nullopt;
  return FormatFromName(Lowered(extension.substr(1)));
}

const char* FormatExtension(ImageFormat format) {
  switch (format) {
    case ImageFormat::kBmp: return ".bmp";
    case ImageFormat::kPpm: return ".ppm";
    case ImageFormat::kPgm: return ".pgm";
    case ImageFormat::kPng: return ".png";
  }
  return ".bmp";
}

}  // namespace pixmuta::cli
