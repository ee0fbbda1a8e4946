#include <string>

#include "image/large_block.h"
#include "image/pixel_view.h"
#include "image/pnm_file.h"
#include "image/row_convert.h"

namespace pixmuta::image {

// P6 (three samples a pixel) or P5 (one), maxval 255, top row first: the header, then each
// row converted into its place in a buffer made once at the file's size.
bool EncodePnm(const ImageBuffer& image, bool grey, std::vector<std::uint8_t>& bytes,
               std::string& problem) {
  const PixelView rows = ViewPixels(image);
  const std::size_t width = std::size_t(rows.Width());
  const std::size_t rowBytes = width * (grey ? 1 : 3);
  const std::string header = std::string(grey ? "P5\n" : "P6\n") + std::to_string(rows.Width()) +
                             " " + std::to_string(rows.Height()) + "\n255\n";
  const std::size_t size = header.size() + rowBytes * std::size_t(rows.Height());
  bytes.clear();
  ReserveLargeBlock(bytes, size);
  bytes.assign(header.begin(), header.end());
  bytes.resize(size);
  std::uint8_t* out = bytes.data() + header.size();
  for (int y = 0; y < rows.Height(); ++y, out += rowBytes) {
    if (!grey) {
      SwapRedAndBlue(rows.Row(y), out, width);
      continue;
    }
    const std::size_t x = GreyFromBgr(rows.Row(y), out, width);
    if (x < width) {
      problem = "the result is not grey in every pixel (the first colour is at " +
                std::to_string(x) + "," + std::to_string(y) +
                "), so it cannot be written as PGM; write PPM, PNG or BMP instead";
      bytes.clear();
      return false;
    }
  }
  return true;
}

}  // namespace pixmuta::image
