#pragma once
// JPEG images: through Debian's libjpeg-turbo, in the native and the Windows build alike.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image/image_codecs.h"

namespace pixmuta::image {

// Whether the bytes begin as a JPEG does (the start-of-image marker and another marker).
bool IsJpegData(const std::uint8_t* bytes, std::size_t count);

// The image as a 24-bit image, turned the right way up by its EXIF orientation (tag 274),
// grey as three equal channels; on failure image is nullptr and problem says why (UTF-8).
// The rows go to the sink as libjpeg hands them over, unless the orientation turns the image.
DecodeResult DecodeJpeg(ByteSource& source, RowSink& sink);
// The same, for bytes in memory, the image given out.
DecodedImage DecodeJpeg(const std::vector<std::uint8_t>& bytes);

// A baseline JPEG of the 24-bit image at the quality (kMinJpegQuality .. kMaxJpegQuality),
// chroma halved both ways, with no EXIF orientation (the rows are written upright); false,
// with problem (UTF-8), on failure.
bool EncodeJpeg(const ImageBuffer& image, int quality, std::vector<std::uint8_t>& bytes,
                std::string& problem);

}  // namespace pixmuta::image
