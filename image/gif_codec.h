#pragma once
// GIF images: through giflib natively; the Windows build reads them through the Windows
// Imaging Component.

#include <cstddef>
#include <cstdint>

#include "image/image_codecs.h"

namespace pixmuta::image {

// Whether the bytes begin with "GIF87a" or "GIF89a".
bool IsGifData(const std::uint8_t* bytes, std::size_t count);

// The first frame, at its own size, as a 24-bit image: each pixel its colour from the frame's
// palette (or the file's), and the transparent index of its graphic control extension black,
// as any other format's transparent pixel is. An interlaced frame is put the right way. The
// rows go to the sink top-down as they are read (an interlaced frame's pass by pass).
DecodeResult DecodeGif(ByteSource& source, RowSink& sink);

}  // namespace pixmuta::image
