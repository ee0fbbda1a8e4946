#pragma once
// The EXIF orientation of a JPEG photograph, and an image turned the right way up by it.

#include <cstddef>
#include <cstdint>

#include "image/image_buffer.h"

namespace pixmuta::image {

// The orientation (tag 274 of the first IFD in the APP1 "Exif" segment) of the JPEG in
// bytes: 1 to 8 as EXIF defines them, 1 when the file has none or it cannot be read. Reads
// nothing outside the bytes.
int ExifOrientation(const std::uint8_t* bytes, std::size_t size);

// A 24-bit image as it is seen when the camera's orientation is applied: 1 the image itself
// (a copy), 2 mirrored, 3 turned half round, 4 flipped, 5 transposed, 6 turned a quarter
// clockwise, 7 transversed, 8 turned a quarter anticlockwise; widths and heights swap for 5
// to 8. nullptr when memory is short.
ImagePtr OrientedImage(const ImageBuffer& image, int orientation);

}  // namespace pixmuta::image
