#pragma once
// pixmuta-cli's decoding through the Windows Imaging Component, with its failures told in
// the words of the other decoders. Windows only.

#include <cstdint>
#include <string>
#include <vector>

#include "cli/png_codec.h"

namespace pixmuta::cli {

// The bytes of a whole file decoded by WIC; on failure problem begins "the FORMAT cannot be
// read", and outOfMemory is set when memory ran out or the image is larger than an image
// may be.
PngDecoded DecodeWithWic(const std::vector<std::uint8_t>& bytes, const char* format);

// "WIC error 0x88982F50" with what the code means, for the codes a file can cause.
std::string WicErrorText(std::uint32_t error);

}  // namespace pixmuta::cli
