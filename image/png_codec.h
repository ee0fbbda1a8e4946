#pragma once
// PNG images: through libpng natively, through the Windows Imaging Component in the Windows
// build. A build with neither says so for every PNG it is asked to read or write.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image/image_buffer.h"
#include "image/image_codecs.h"

namespace pixmuta::image {

// The eight bytes every PNG begins with.
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// What a build with no PNG library says for every PNG.
constexpr char kNoPngMessage[] = "PNG is not supported by this build of pixmuta-cli";

// Whether the bytes begin with the PNG signature.
bool IsPngData(const std::uint8_t* bytes, std::size_t count);

// Every colour type and bit depth as a 24-bit image: 16-bit samples scaled to 8 bits with
// rounding, palettes and grey expanded, and any alpha (an alpha channel or a tRNS chunk)
// composited on black, so that a transparent pixel is black. The rows go to the sink as libpng
// hands them over (an interlaced image's pass by pass); nothing else the size of the image
// is held.
DecodeResult DecodePng(ByteSource& source, RowSink& sink);
// The same, for bytes in memory, the image given out.
DecodedImage DecodePng(const std::vector<std::uint8_t>& bytes);

// An 8-bit RGB PNG of the 24-bit image; false, with problem (UTF-8), on failure.
bool EncodePng(const ImageBuffer& image, std::vector<std::uint8_t>& bytes, std::string& problem);

}  // namespace pixmuta::image
