#pragma once
// A 24-bit image as the bytes of a file of one of the output formats.

#include <cstdint>
#include <string>
#include <vector>

#include "cli/image_format.h"
#include "image/image_buffer.h"

namespace pixmuta::cli {

// BMP: the image's own bfSize bytes. PPM: binary P6. PGM: binary P5, refused unless every
// pixel is grey (red, green and blue equal). PNG: 8-bit RGB. false, with problem (UTF-8),
// when the image cannot be written in the format.
bool EncodeImage(const image::ImageBuffer& image, ImageFormat format,
                 std::vector<std::uint8_t>& bytes, std::string& problem);

}  // namespace pixmuta::cli
