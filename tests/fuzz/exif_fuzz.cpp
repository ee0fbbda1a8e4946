// Reads the input's EXIF orientation as the JPEG reader does, then turns a small image by it
// and back: the orientation is one of EXIF's eight, and turning back gives the image again.

#include <cstdint>
#include <cstdlib>

#include "image/exif_orientation.h"
#include "image/image_buffer.h"

using namespace pixmuta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int orientation = image::ExifOrientation(data, size);
  if (orientation < 1 || orientation > 8) std::abort();
  image::ImagePtr original = image::NewImage24(3, 2);
  if (!original) return 0;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      std::uint8_t* pixel = original->data() + image::PixelOffset(*original, x, y);
      pixel[0] = pixel[1] = pixel[2] = std::uint8_t(1 + x + 3 * y);
    }
  }
  const image::ImagePtr turned = image::OrientedImage(*original, orientation);
  if (!turned) return 0;
  const bool swapped = orientation >= 5;
  if (image::ImageWidth(*turned) != (swapped ? 2 : 3)) std::abort();
  // Each turns back by itself, but for the quarter turns, which turn back by each other.
  const int back = orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
  const image::ImagePtr again = image::OrientedImage(*turned, back);
  if (again && again->bytes != original->bytes) std::abort();
  return 0;
}
