#pragma once
// Decoding a file's bytes through the Windows Imaging Component, with its failures told in
// the words of the other decoders. Windows only.

#include <cstdint>
#include <string>
#include <vector>

#include "image/image_codecs.h"

namespace pixmuta::image {

// The bytes of a whole file decoded by WIC; on failure problem begins "the FORMAT cannot be
// read", and outOfMemory is set when memory ran out or the image is larger than an image
// may be.
DecodedImage DecodeWithWic(const std::vector<std::uint8_t>& bytes, const char* format);

}  // namespace pixmuta::image
