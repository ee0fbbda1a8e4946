#pragma once
// Portable pixmap and graymap files: P6, P3, P5, P2 read; P6 and P5 written.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "image/image_buffer.h"

namespace pixmuta::image {

struct PnmRaster {
  char kind[3] = {0, 0, 0};  // "P6", "P3", "P5" or "P2"
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t maxval = 0;           // 1..65535: samples are scaled from 0..maxval to 0..255
  std::vector<std::uint8_t> raster;  // every byte after the header
};

bool IsPnmFile(const std::filesystem::path& path);
// The header and the raster after it; none when the file cannot be read, its header is not
// one of the format, or it holds fewer samples than the header promises.
std::optional<PnmRaster> ReadPnm(const std::filesystem::path& path);
// A 24-bit image from the raster (samples missing from it are 0); nullptr when memory is short.
ImagePtr PnmToImage(PnmRaster raster);

// What opening a PNM file gives: readable is false when ReadPnm would give none; otherwise
// image is what PnmToImage gives (nullptr when memory is short) and reducedFromBits is
// PnmSampleBits of its maxval. A binary pixmap of maxval 255 is read straight into the
// image, every other kind through ReadPnm and PnmToImage.
struct PnmOpening {
  bool readable = false;
  ImagePtr image;
  int reducedFromBits = 0;
};
PnmOpening OpenPnmImage(const std::filesystem::path& path);

// The bits of a sample up to maxval when more than 8 (16 for 65535, 10 for 1023), which
// PnmToImage reduces to 8; 0 for maxval 255 or less.
int PnmSampleBits(std::int32_t maxval);
// The 24-bit image as the bytes of a binary file with maxval 255: P6, or P5 when grey, which
// is refused (false, with problem in UTF-8) unless every pixel is grey (red, green and blue
// equal).
bool EncodePnm(const ImageBuffer& image, bool grey, std::vector<std::uint8_t>& bytes,
               std::string& problem);

}  // namespace pixmuta::image
