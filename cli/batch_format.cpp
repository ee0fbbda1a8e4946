#include "cli/batch_format.h"

#include <cstddef>
#include <cstdint>
#include <optional>

#include "cli/cli_text.h"
#include "image/file_handle.h"
#include "image/jpeg_codec.h"
#include "image/png_codec.h"
#include "image/webp_codec.h"

namespace pixmuta::cli {

ImageFormat BatchFormatOf(const std::string& input) {
  const std::filesystem::path path = PathArgument(input);
  std::uint8_t head[12] = {};
  std::size_t count = 0;
  if (const image::FileHandle file = image::OpenForReading(path)) {
    count = image::ReadBytes(file.get(), head, sizeof head);
  }
  if (image::IsPngData(head, count)) return ImageFormat::kPng;
  if (image::IsJpegData(head, count)) return ImageFormat::kJpeg;
#ifndef _WIN32
  if (image::IsWebpData(head, count)) return ImageFormat::kWebp;  // the Windows build reads it only
#endif
  const std::optional<ImageFormat> named = FormatFromExtension(path);
  if (named == ImageFormat::kBmp) return ImageFormat::kBmp;
  // PGM holds only grey, and a filter may well make colours of a grey image.
  if (named == ImageFormat::kPpm || named == ImageFormat::kPgm) return ImageFormat::kPpm;
  return ImageFormat::kPng;
}

}  // namespace pixmuta::cli
