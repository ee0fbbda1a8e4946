#pragma once
// Portable pixmap and graymap files: P6, P3, P5, P2.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "image/image_buffer.h"

namespace pixmuta::image {

struct PnmRaster {
  char kind[3] = {0, 0, 0};  // "P6", "P3", "P5" or "P2"
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t maxval = 0;  // read, not used
  std::vector<std::uint8_t> raster;  // every byte after the header
};

bool IsPnmFile(const std::filesystem::path& path);
std::optional<PnmRaster> ReadPnm(const std::filesystem::path& path);
// A 24-bit image from the raster; nullptr when memory is short.
ImagePtr PnmToImage(PnmRaster raster);

}  // namespace pixmuta::image
