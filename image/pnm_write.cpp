/*
 * Encodes an image as a binary PNM file in memory: a text header, then the samples of each pixel
 * from the top left, row by row. Grey output demands equal channels in every pixel; the first that
 * differs ends the work with a message and no bytes.
 */
#include <string>

#include "image/pnm_file.h"

namespace pixmuta::image {
namespace {

void AppendText(std::vector<std::uint8_t>& bytes, const std::string& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
}

}  // namespace

// P6 (three samples a pixel) or P5 (one), maxval 255, top row first.
bool EncodePnm(const ImageBuffer& image, bool grey, std::vector<std::uint8_t>& bytes,
               std::string& problem) {
  const int width = ImageWidth(image);
  const int height = ImageHeight(image);
  bytes.clear();
  AppendText(bytes, std::string(grey ? "P5\n" : "P6\n") + std::to_string(width) + " " +
                        std::to_string(height) + "\n255\n");
  // The sizes are widened before multiplying, so the product is not formed in int. A 2 by 1 colour
  // image takes 11 header bytes and 6 sample bytes.
  bytes.reserve(bytes.size() + std::size_t(width) * std::size_t(height) * (grey ? 1 : 3));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = image.data() + PixelOffset(image, x, y);
      if (!grey) {
        bytes.insert(bytes.end(), {p[2], p[1], p[0]});
      } else if (p[0] == p[1] && p[1] == p[2]) {
        bytes.push_back(p[0]);
      } else {
        problem = "the result is not grey in every pixel (the first colour is at " +
                  std::to_string(x) + "," + std::to_string(y) +
                  "), so it cannot be written as PGM; write PPM, PNG or BMP instead";
        // The header and earlier pixels are already in bytes, so a refusal drops them.
        bytes.clear();
        return false;
      }
    }
  }
  return true;
}

}  // namespace pixmuta::image
