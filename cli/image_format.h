#pragma once
// The formats pixmuta-cli writes, named by --format or by an output's extension.

#include <filesystem>
#include <optional>
#include <string>

#include "image/image_codecs.h"

namespace pixmuta::cli {

using ImageFormat = image::WriteFormat;

// "bmp", "ppm", "pgm" or "png"; none for any other text.
std::optional<ImageFormat> FormatFromName(const std::string& name);
// The format an extension names, in either case (".PNG" too); none for any other.
std::optional<ImageFormat> FormatFromExtension(const std::filesystem::path& path);
// ".bmp", ".ppm", ".pgm" or ".png".
const char* FormatExtension(ImageFormat format);

}  // namespace pixmuta::cli
