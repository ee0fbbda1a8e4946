#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "image/large_block.h"
#include "image/pixel_view.h"
#include "image/pnm_file.h"
#include "image/row_bands.h"
#include "image/row_convert.h"

namespace pixmuta::image {
namespace {

// Where a band of rows found its first pixel that is not grey; y is the band's end when none.
struct FirstColour {
  int y = 0;
  std::size_t x = 0;
};

}  // namespace

// P6 (three samples a pixel) or P5 (one), maxval 255, top row first: the header, then each
// row converted into its place in a buffer made once at the file's size, the rows of a large
// image shared out in bands. A PGM is refused at the first pixel that is not grey, in the
// order of the rows, whichever band finds it.
bool EncodePnm(const ImageBuffer& image, bool grey, std::vector<std::uint8_t>& bytes,
               std::string& problem, int threads) {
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
  std::uint8_t* const raster = bytes.data() + header.size();
  std::vector<FirstColour> colours;
  std::mutex found;
  ForEachRowBand(rows.Height(), 3 * width, threads, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      std::uint8_t* out = raster + std::size_t(y) * rowBytes;
      if (!grey) {
        SwapRedAndBlue(rows.Row(y), out, width);
        continue;
      }
      const std::size_t x = GreyFromBgr(rows.Row(y), out, width);
      if (x < width) {
        const std::lock_guard<std::mutex> lock(found);
        colours.push_back(FirstColour{y, x});
        return;
      }
    }
  });
  if (colours.empty()) return true;
  const FirstColour first =
      *std::min_element(colours.begin(), colours.end(),
                        [](const FirstColour& a, const FirstColour& b) { return a.y < b.y; });
  problem = "the result is not grey in every pixel (the first colour is at " +
            std::to_string(first.x) + "," + std::to_string(first.y) +
            "), so it cannot be written as PGM; write PPM, PNG or BMP instead";
  bytes.clear();
  return false;
}

}  // namespace pixmuta::image
