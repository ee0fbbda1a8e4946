#pragma once
// Portable pixmap and graymap files: P6, P3, P5, P2 read; P6 and P5 written.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/image_buffer.h"
#include "image/image_codecs.h"

namespace pixmuta::image {

struct PnmRaster {
  char kind[3] = {0, 0, 0};  // "P6", "P3", "P5" or "P2"
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t maxval = 0;           // 1..65535: samples are scaled from 0..maxval to 0..255
  std::vector<std::uint8_t> raster;  // every byte after the header
};

// Whether the bytes begin with the kind of one of the four: "P6", "P3", "P5" or "P2".
bool IsPnmData(const std::uint8_t* bytes, std::size_t count);
// The header and the raster after it; none when the header is not one of the format, or the
// bytes hold fewer samples than the header promises.
std::optional<PnmRaster> ReadPnmBytes(std::vector<std::uint8_t> bytes);
// A 24-bit image from the raster (samples missing from it are 0); nullptr when memory is short.
ImagePtr PnmToImage(PnmRaster raster);

// The whole read of the Open sequence: what ReadPnmBytes and PnmToImage give, the rows handed
// to the sink; "ファイルが開けません" when ReadPnmBytes would give none, "メモリが足りません"
// when no image of its size is held. losses.reducedFromBits is PnmSampleBits of its maxval.
DecodeResult DecodePnm(ByteSource& source, RowSink& sink);

// The bits of a sample up to maxval when more than 8 (16 for 65535, 10 for 1023), which
// PnmToImage reduces to 8; 0 for maxval 255 or less.
int PnmSampleBits(std::int32_t maxval);
// The 24-bit image as the bytes of a binary file with maxval 255: P6, or P5 when grey, which
// is refused (false, with problem in UTF-8) unless every pixel is grey (red, green and blue
// equal). A large image's rows are converted on up to threads threads (row_bands.h).
bool EncodePnm(const ImageBuffer& image, bool grey, std::vector<std::uint8_t>& bytes,
               std::string& problem, int threads = 1);

}  // namespace pixmuta::image
