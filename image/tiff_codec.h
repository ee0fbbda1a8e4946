#pragma once
// TIFF images: through libtiff natively; the Windows build reads them through the Windows
// Imaging Component.

#include <cstddef>
#include <cstdint>

#include "image/image_codecs.h"

namespace pixmuta::image {

// Whether the bytes begin as a TIFF does: "II" and 42, or "MM" and 42 (BigTIFF's 43 too).
bool IsTiffData(const std::uint8_t* bytes, std::size_t count);

// The first page as a 24-bit image, by libtiff's RGBA reading (every photometric kind and
// compression libtiff reads), turned the right way up by its orientation and any alpha laid on
// black. The rows go to the sink top-down, a band of rows at a time.
DecodeResult DecodeTiff(ByteSource& source, RowSink& sink);

}  // namespace pixmuta::image
