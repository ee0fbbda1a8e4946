#pragma once
// How much of a stream a JPEG takes: its marker segments, walked as they arrive, and the
// coded data of each scan, searched for the end-of-image marker.

#include <memory>

#include "image/stream_extent.h"

namespace pixmuta::cli {

// A stream whose first byte is that of a JPEG's start-of-image marker.
std::unique_ptr<image::StreamExtentFinder> NewJpegExtentFinder();

}  // namespace pixmuta::cli
