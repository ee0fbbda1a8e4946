// Copying the pixel rows of one image over another's, on one thread and shared out in bands.

#include "filter/pixel_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "image/pixel_view.h"

namespace pixmuta::filter {
namespace {

image::ImagePtr NoiseImage(int width, int height, std::uint32_t seed) {
  image::ImagePtr image = image::NewImage24(width, height);
  std::mt19937 random(seed);
  const image::MutablePixelView rows = image::ViewPixels(*image);
  for (std::size_t i = 0; i < rows.StoredSize(); ++i) {
    rows.StoredRows()[i] = static_cast<std::uint8_t>(random());
  }
  return image;
}

// Small and large images (the large ones, of several megabytes, are shared out in bands):
// the rows come over whole, padding included, and the headers stay the target's.
TEST(CopyPixelRows, CopiesTheRowsAlikeOnAnyThreadCount) {
  struct Shape {
    int width, height;
  };
  for (const Shape shape : {Shape{3, 2}, Shape{1333, 1200}, Shape{2001, 1500}}) {
    const image::ImagePtr from = NoiseImage(shape.width, shape.height, 1);
    for (const int threads : {1, 2, 5, 64}) {
      SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height) + ", " +
                   std::to_string(threads) + " threads");
      image::ImagePtr to = NoiseImage(shape.width, shape.height, 2);
      to->bytes.push_back(0x77);  // a byte after the rows, which is not theirs
      ASSERT_TRUE(CopyPixelRows(*from, *to, threads));
      std::vector<std::uint8_t> expected = from->bytes;
      expected.push_back(0x77);
      EXPECT_TRUE(to->bytes == expected);
    }
  }
  // Another geometry: refused, nothing copied.
  const image::ImagePtr from = NoiseImage(2001, 1500, 1);
  image::ImagePtr to = NoiseImage(2000, 1500, 2);
  const std::vector<std::uint8_t> before = to->bytes;
  EXPECT_FALSE(CopyPixelRows(*from, *to, 4));
  EXPECT_TRUE(to->bytes == before);
}

}  // namespace
}  // namespace pixmuta::filter
