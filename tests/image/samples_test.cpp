/*
 * Opens the sample images of the source tree through OpenImageFile and compares their sizes and
 * chosen pixels with known values, then compares a bitmap and a pixmap of one pattern pixel by
 * pixel. Coordinates count from the top left.
 */
#include <gtest/gtest.h>

#include "image/open_image.h"
#include "image_probe.h"

namespace pixmuta::image {
namespace {

namespace fs = std::filesystem;
using testing::PixelAt;
using testing::Rgb;

// PIXMUTA_SOURCE_DIR has to be defined by the build as a string literal.
fs::path Sample(const char* name) { return fs::path(PIXMUTA_SOURCE_DIR) / "samples" / name; }

TEST(Samples, OpenWithTheirSizesAndKnownPixels) {
  struct Known {
    int x, y;
    Rgb colour;
  };
  struct Case {
    const char* name;
    int width, height;
    std::vector<Known> pixels;
  } cases[] = {
      {"pattern.bmp",
       162,
       120,
       {{0, 0, {255, 255, 255}},
        {161, 0, {0, 0, 0}},
        {40, 105, {255, 0, 0}},
        {110, 100, {0, 0, 255}},
        {0, 85, {0, 0, 0}},
        {161, 85, {255, 255, 255}}}},
      {"pattern.ppm", 162, 120, {{0, 0, {255, 255, 255}}, {40, 105, {255, 0, 0}}}},
      {"palette.bmp",
       64,
       48,
       {{0, 0, {255, 255, 255}}, {1, 0, {0, 0, 0}}, {9, 0, {0, 0, 204}}, {63, 47, {255, 51, 102}}}},
      {"gray.pgm", 16, 4, {{0, 0, {0, 0, 0}}, {5, 2, {85, 85, 85}}, {15, 3, {255, 255, 255}}}},
  };
  for (const Case& c : cases) {
    OpenedImage opened = OpenImageFile(Sample(c.name));
    // `message` may be null, and a null char pointer must not be streamed, hence the empty text.
    ASSERT_TRUE(opened.image) << c.name << ": " << (opened.message ? opened.message : "");
    EXPECT_EQ(ImageWidth(*opened.image), c.width) << c.name;
    EXPECT_EQ(ImageHeight(*opened.image), c.height) << c.name;
    for (const Known& k : c.pixels) {
      EXPECT_EQ(PixelAt(*opened.image, k.x, k.y), k.colour) << c.name << " " << k.x << "," << k.y;
    }
  }
}

TEST(Samples, ThePixmapHoldsTheSamePatternAsTheBitmap) {
  OpenedImage bmp = OpenImageFile(Sample("pattern.bmp"));
  OpenedImage ppm = OpenImageFile(Sample("pattern.ppm"));
  ASSERT_TRUE(bmp.image);
  ASSERT_TRUE(ppm.image);
  // 162 pixels take 486 bytes, padded to 488. This makes the comparison cover rows with padding,
  // which a raster taken from a pixmap does not have.
  ASSERT_EQ(ImageStride(*bmp.image), 488);  // rows are padded
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 162; ++x) {
      ASSERT_EQ(PixelAt(*bmp.image, x, y), PixelAt(*ppm.image, x, y)) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace pixmuta::image
