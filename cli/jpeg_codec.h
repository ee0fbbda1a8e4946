#pragma once
// JPEG images for pixmuta-cli: through Debian's libjpeg-turbo natively, through the Windows
// Imaging Component in the Windows build. A build with neither says so for every JPEG.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/png_codec.h"

namespace pixmuta::cli {

// Whether this build reads JPEG.
bool JpegSupported();
// "libjpeg-turbo 2.1.5", or the Windows Imaging Component.
std::string JpegLibraryText();

// Whether the bytes begin as a JPEG does (the start-of-image marker and another marker).
bool IsJpegData(const std::uint8_t* bytes, std::size_t count);

// The image as a 24-bit image, turned the right way up by its EXIF orientation (tag 274),
// grey as three equal channels; on failure image is nullptr and problem says why (UTF-8).
PngDecoded DecodeJpeg(const std::vector<std::uint8_t>& bytes);

}  // namespace pixmuta::cli
