#pragma once
// PPM and PGM files a row at a time: the four kinds read from a file in pieces, and P6 or
// P5 written as rows come.

#include <filesystem>
#include <memory>

#include "image/row_stream.h"

namespace pixmuta::image {

// A reader of the file's rows; nullptr when DecodePnm would not give the file's image (the
// header is not one of the format, the file holds fewer samples than it promises, the image
// is larger than an ImageBuffer holds) or the file cannot be read: the whole-file road then
// tells why. The rows are those DecodePnm gives.
std::unique_ptr<RowReader> OpenPnmRows(const std::filesystem::path& path);

// A writer of the bytes EncodePnm makes for an image of width x height: P6, or P5 when grey,
// which refuses the first row with a pixel that is not grey with EncodePnm's problem.
std::unique_ptr<RowWriter> NewPnmRowWriter(int width, int height, bool grey, ByteSink& sink);

}  // namespace pixmuta::image
