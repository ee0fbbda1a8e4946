#pragma once
// The pixel rows of a 24-bit image, as the filter run and Undo copy them between the
// current and the backup image (never the headers).

#include "image/image_buffer.h"

namespace pixmuta::filter {

// Whether the image is a 24-bit, uncompressed, bottom-up image of at least one pixel whose
// stride x height bytes of rows lie inside its block.
bool HasValidPixelRows(const image::ImageBuffer& image);
// Whether both have valid rows and the same width, height and row offset.
bool SameGeometry(const image::ImageBuffer& a, const image::ImageBuffer& b);
// Copies stride x height bytes of rows from one image to the other, a large image's rows
// shared out over up to threads threads; false (nothing copied) unless SameGeometry holds.
bool CopyPixelRows(const image::ImageBuffer& from, image::ImageBuffer& to, int threads = 1);

}  // namespace pixmuta::filter
