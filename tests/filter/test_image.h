#pragma once
// Small 24-bit images built in memory for the filter tests.

#include <cstdint>
#include <functional>

#include "image/image_buffer.h"

namespace pixmuta::filter::testing {

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb& other) const {
    return red == other.red && green == other.green && blue == other.blue;
  }
};

// A bottom-up 24-bit image with headers as the system builds them; every pixel from colour.
// Padding bytes are set to 0xEE so that a test sees when anything touches them.
image::ImagePtr MakeImage(int width, int height, const std::function<Rgb(int x, int y)>& colour);
image::ImagePtr MakeUniformImage(int width, int height, Rgb colour);

Rgb PixelAt(const image::ImageBuffer& image, int x, int y);
void SetPixel(image::ImageBuffer& image, int x, int y, Rgb colour);

}  // namespace pixmuta::filter::testing
