#pragma once
// JPEG files written as rows come: the bytes EncodeJpeg makes, handed to a sink as
// libjpeg-turbo compresses them.

#include <memory>

#include "image/row_stream.h"

namespace pixmuta::image {

// A writer of an image of width x height at quality (1 to 100); nullptr for a quality
// outside that range, which EncodeJpeg refuses, or when memory is short.
std::unique_ptr<RowWriter> NewJpegRowWriter(int width, int height, int quality, ByteSink& sink);

}  // namespace pixmuta::image
