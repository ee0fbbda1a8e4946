#pragma once
// PNG images for pixmuta-cli: through libpng natively, through the Windows Imaging
// Component in the Windows build. A build with neither says so for every PNG it is asked
// to read or write.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image/image_buffer.h"

namespace pixmuta::cli {

// Whether this build reads and writes PNG.
bool PngSupported();
// "libpng 1.6.39", "Windows Imaging Component", or a text saying that PNG is left out of
// this build.
std::string PngLibraryText();

// The eight bytes every PNG begins with.
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Whether the bytes begin with the PNG signature.
bool IsPngData(const std::uint8_t* bytes, std::size_t count);

// Every colour type and bit depth as a 24-bit image: 16-bit samples scaled to 8 bits with
// rounding, palettes and grey expanded, and any alpha (an alpha channel or a tRNS chunk)
// composited on black, so that a transparent pixel is black. On failure image is nullptr
// and problem says why (UTF-8).
struct PngDecoded {
  image::ImagePtr image;
  std::string problem;
  bool outOfMemory = false;  // the failure is memory that ran out (problem then says so too)
};
PngDecoded DecodePng(const std::vector<std::uint8_t>& bytes);

// An 8-bit RGB PNG of the 24-bit image; false, with problem (UTF-8), on failure.
bool EncodePng(const image::ImageBuffer& image, std::vector<std::uint8_t>& bytes,
               std::string& problem);

}  // namespace pixmuta::cli
