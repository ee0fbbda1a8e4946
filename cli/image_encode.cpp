/*
 * Turns a 24-bit image in memory into the bytes of an output file. EncodeImage chooses by format:
 * a BMP is copied straight out of the buffer, PPM and PGM share one routine that writes pixel by
 * pixel, and PNG goes to the image library.
 */
#include "cli/image_encode.h"

#include "image/png_codec.h"

namespace pixmuta::cli {
namespace {

void AppendText(std::vector<std::uint8_t>& bytes, const std::string& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
}

bool EncodeBmp(const image::ImageBuffer& image, std::vector<std::uint8_t>& bytes,
               std::string& problem) {
  // A buffer shorter than the headers has no bfSize to read; it counts as 0 and fails the check
  // below.
  const std::size_t size =
      image.size() >= image::kHeadersSize ? image::ReadU32(image, image::kBfSize) : 0;
  if (size < image::kHeadersSize || size > image.size()) {
    problem = "the image is damaged";
    return false;
  }
  bytes.assign(image.data(), image.data() + size);
  return true;
}

// P6 (three samples a pixel) or P5 (one), maxval 255, top row first.
bool EncodePnm(const image::ImageBuffer& image, bool grey, std::vector<std::uint8_t>& bytes,
               std::string& problem) {
  const int width = image::ImageWidth(image);
  const int height = image::ImageHeight(image);
  bytes.clear();
  AppendText(bytes, std::string(grey ? "P5\n" : "P6\n") + std::to_string(width) + " " +
                        std::to_string(height) + "\n255\n");
  // The header is already in bytes, so its length is added: a 2 by 2 PPM needs 11 + 12 = 23.
  bytes.reserve(bytes.size() + std::size_t(width) * std::size_t(height) * (grey ? 1 : 3));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = image.data() + image::PixelOffset(image, x, y);
      if (!grey) {
        // Pixels lie in memory as blue, green, red; PPM wants red first.
        bytes.insert(bytes.end(), {p[2], p[1], p[0]});
      } else if (p[0] == p[1] && p[1] == p[2]) {
        bytes.push_back(p[0]);
      } else {
        problem = "the result is not grey in every pixel (the first colour is at " +
                  std::to_string(x) + "," + std::to_string(y) +
                  "), so it cannot be written as PGM; write PPM, PNG or BMP instead";
        // Drops the header and the pixels written so far, so a refused image leaves no partial
        // file.
        bytes.clear();
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool EncodeImage(const image::ImageBuffer& image, ImageFormat format,
                 std::vector<std::uint8_t>& bytes, std::string& problem) {
  switch (format) {
    case ImageFormat::kBmp: return EncodeBmp(image, bytes, problem);
    case ImageFormat::kPpm: return EncodePnm(image, false, bytes, problem);
    case ImageFormat::kPgm: return EncodePnm(image, true, bytes, problem);
    case ImageFormat::kPng: return image::EncodePng(image, bytes, problem);
  }
  return false;
}

}  // namespace pixmuta::cli
