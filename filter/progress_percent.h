#pragma once
// The percentage the filter run reports after each row of its range.

#include "image/image_buffer.h"

namespace pixmuta::filter {

// (y - top) x 100 / (bottom - top), in 64 bits so that images of many millions of rows
// count right; a range of a single row reports 100.
inline int ProgressPercent(int y, const image::PixelRange& range) {
  if (range.bottom == range.top) return 100;
  return static_cast<int>(static_cast<long long>(y - range.top) * 100 / (range.bottom - range.top));
}

}  // namespace pixmuta::filter
