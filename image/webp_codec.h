#pragma once
// WebP images: read and written through libwebp natively; the Windows build reads them
// through the Windows Imaging Component where the machine has a WebP decoder, and does not
// write them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image/image_buffer.h"
#include "image/image_codecs.h"

namespace pixmuta::image {

// The quality every WebP is written at (lossy, 1-100), the one JPEG is written at by default.
constexpr int kWebpQuality = 75;

// What the Windows build says of a WebP when the machine has no WebP decoder.
constexpr char kNoWebpDecoderReason[] = "this machine has no WebP decoder";

// Whether the bytes begin with "RIFF", a length and "WEBP".
bool IsWebpData(const std::uint8_t* bytes, std::size_t count);

// A still WebP, lossy or lossless, as a 24-bit image, any alpha laid on black; an animated
// one is refused.
DecodeResult DecodeWebp(ByteSource& source, RowSink& sink);

// A lossy WebP of the 24-bit image at kWebpQuality; false, with problem (UTF-8), on failure
// (always, in the Windows build).
bool EncodeWebp(const ImageBuffer& image, std::vector<std::uint8_t>& bytes, std::string& problem);

}  // namespace pixmuta::image
