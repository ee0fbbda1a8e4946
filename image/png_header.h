#pragma once
// A PNG's header chunk (IHDR), read from the file's first bytes without libpng, for the
// checks made before an image is decoded: what its rows take, and whether the file can hold
// them.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pixmuta::image {

struct PngHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bitDepth = 0;
  int colourType = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
  bool interlaced = false;
};

// The signature, then the IHDR chunk's length, type and 13 bytes: 33 bytes with its CRC.
constexpr std::size_t kPngHeaderEnd = 33;

// The header of the PNG whose first count bytes are given; none when they do not begin with
// the signature and a whole IHDR chunk. The values are as the file has them, unchecked.
std::optional<PngHeader> ReadPngHeader(const std::uint8_t* bytes, std::size_t count);

// Bits of each pixel as the file stores it: samples per pixel times the bit depth; 0 for a
// colour type that PNG does not have.
int PngBitsPerPixel(const PngHeader& header);

// The bytes that the image's compressed data inflates to: each row of each pass, a filter
// byte and its packed samples; 0 for a colour type that PNG does not have.
std::uint64_t PngFilteredBytes(const PngHeader& header);

}  // namespace pixmuta::image
