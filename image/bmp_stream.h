#pragma once
// 24-bit BMP files a row at a time: read from a file by seeking (a bottom-up file from its
// end), and written forwards to a sink that seeks, each band of rows at its place.

#include <filesystem>
#include <memory>

#include "image/row_stream.h"

namespace pixmuta::image {

// A reader of the rows of a 24-bit, uncompressed BMP with an information header of 40 bytes
// or more, as DecodeBmp gives them; nullptr for any other file, or one DecodeBmp would
// refuse, which the whole-file road then reads or refuses. Its Frame is the block's.
std::unique_ptr<RowReader> OpenBmpRows(const std::filesystem::path& path);

// A writer of the bytes EncodeBmp makes of an image of width x height in frame; nullptr when
// the sink cannot seek.
std::unique_ptr<RowWriter> NewBmpRowWriter(int width, int height, BmpFrame frame, ByteSink& sink);

}  // namespace pixmuta::image
