#pragma once
// The colour of one pixel of a stored row, at any accepted bit count.

#include <cstdint>

#include "image/bmp_layout.h"
#include "image/image_buffer.h"

namespace pixmuta::image {

struct Bgr {
  std::uint8_t blue = 0, green = 0, red = 0;
};

// Column column (from the left) of the stored row that starts at row; the row and the
// palette lie inside the block as layout guarantees. A palette entry beyond the stored
// palette is black.
// The bits a field of a 16- or 32-bit pixel spans: from the lowest set bit of mask to its
// highest (0 for no mask).
int FieldWidth(std::uint32_t mask);

Bgr SourcePixel(const ImageBuffer& image, const BmpLayout& layout, const std::uint8_t* row,
                int column);

}  // namespace pixmuta::image
