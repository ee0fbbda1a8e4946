#pragma once
// PNG files written as rows come: the bytes EncodePng makes, handed to a sink as libpng
// compresses them (natively only; the Windows Imaging Component takes a whole image).

#include <filesystem>
#include <memory>

#include "image/row_stream.h"

namespace pixmuta::image {

// A reader of the rows of a PNG that is not interlaced, whatever its name, as DecodePng gives
// them: the decoder runs on a thread of its own and hands each row on, a few held at a time.
// The file's bytes are held, the image is not. nullptr for any other file, or one DecodePng
// refuses before its first row, which the whole-file road then reads or refuses; a failure
// after the rows (a damaged chunk after the image data) is told by Finished.
std::unique_ptr<RowReader> OpenPngRows(const std::filesystem::path& path);

// The same for a JPEG that is not progressive (whose decoder keeps every coefficient) and
// that its EXIF orientation leaves as it is (one it turns is decoded whole): DecodeJpeg on a
// thread of its own, its rows handed on.
std::unique_ptr<RowReader> OpenJpegRows(const std::filesystem::path& path);

// A writer of an image of width x height; nullptr in a build that writes PNG otherwise, or
// when memory is short.
std::unique_ptr<RowWriter> NewPngRowWriter(int width, int height, ByteSink& sink);

}  // namespace pixmuta::image
