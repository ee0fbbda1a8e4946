#pragma once
// Reading pixels of a loaded image in the tests.

#include <cstdint>
#include <ostream>

#include "image/image_buffer.h"

namespace pixmuta::image::testing {

struct Rgb {
  int red = 0, green = 0, blue = 0;
  bool operator==(const Rgb& other) const {
    return red == other.red && green == other.green && blue == other.blue;
  }
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

// Pixel (x, y) of a 24-bit image, y from the top.
inline Rgb PixelAt(const ImageBuffer& image, int x, int y) {
  const int at = PixelOffset(image, x, y);
  return Rgb{image.bytes.at(at + 2), image.bytes.at(at + 1), image.bytes.at(at)};
}

}  // namespace pixmuta::image::testing
