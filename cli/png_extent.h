#pragma once
// How much of a stream a PNG takes: its chunks, walked as they arrive, up to IEND.

#include <memory>

#include "image/stream_extent.h"

namespace pixmuta::cli {

// A stream whose first byte is that of the PNG signature.
std::unique_ptr<image::StreamExtentFinder> NewPngExtentFinder();

}  // namespace pixmuta::cli
