#pragma once
// PNG files written as rows come: the bytes EncodePng makes, handed to a sink as libpng
// compresses them (natively only; the Windows Imaging Component takes a whole image).

#include <memory>

#include "image/row_stream.h"

namespace pixmuta::image {

// A writer of an image of width x height; nullptr in a build that writes PNG otherwise, or
// when memory is short.
std::unique_ptr<RowWriter> NewPngRowWriter(int width, int height, ByteSink& sink);

}  // namespace pixmuta::image
