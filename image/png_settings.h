#pragma once
// How every PNG the program writes through libpng is compressed: zlib's level 6 with every
// filter tried on each row and the filtered strategy. Measured with tools/bench-png-write
// against pnmtopng, the lower levels make the gallery's photograph larger, the higher ones
// take longer for no smaller file. Include only where libpng is (PIXMUTA_HAVE_PNG).

#include <png.h>
#include <zlib.h>

namespace pixmuta::image {

constexpr int kPngLevel = 6;
constexpr int kPngFilters = PNG_ALL_FILTERS;
constexpr int kPngStrategy = Z_FILTERED;

}  // namespace pixmuta::image
