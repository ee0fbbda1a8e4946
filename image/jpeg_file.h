#pragma once
// Opening a JPEG file for the Open sequence, with the decoder pixmuta-cli reads JPEG with.

#include <filesystem>

#include "image/open_image.h"

namespace pixmuta::image {

// When the file begins as a JPEG does: true, with opened holding the image read whole and
// decoded by DecodeJpeg, or its failure ("ファイルが開けません" or "メモリが足りません").
// false, with opened left as it is, for any other file.
bool OpenJpegFile(const std::filesystem::path& path, OpenedImage& opened);

}  // namespace pixmuta::image
