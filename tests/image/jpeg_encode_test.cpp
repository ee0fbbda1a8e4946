// JPEG written through libjpeg-turbo and read back through the system's own decoder: the
// pixels come back within the error the quality allows, upright, at every size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "image/image_buffer.h"
#include "image/image_codecs.h"
#include "image/jpeg_codec.h"
#include "image_probe.h"

namespace pixmuta::image {
namespace {

using testing::PixelAt;
using testing::Rgb;

// A photograph's kind of picture: smooth gradients, a soft ring, and a few hard edges.
ImagePtr Scene(int width, int height) {
  ImagePtr image = NewImage24(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image->data() + PixelOffset(*image, x, y);
      const double dx = x - width / 2.0, dy = y - height / 2.0;
      const double ring = 0.5 + 0.5 * std::cos(std::sqrt(dx * dx + dy * dy) / 6.0);
      p[0] = std::uint8_t(255.0 * x / (width > 1 ? width - 1 : 1));              // blue
      p[1] = std::uint8_t(200.0 * ring + 30.0 * y / (height > 1 ? height : 1));  // green
      p[2] = std::uint8_t((x / 16 + y / 16) % 2 ? 220 : 40);                     // red
    }
  }
  return image;
}

double MeanAbsoluteError(const ImageBuffer& a, const ImageBuffer& b) {
  double total = 0;
  for (int y = 0; y < ImageHeight(a); ++y) {
    for (int x = 0; x < ImageWidth(a); ++x) {
      const Rgb p = PixelAt(a, x, y), q = PixelAt(b, x, y);
      total += std::abs(p.red - q.red) + std::abs(p.green - q.green) + std::abs(p.blue - q.blue);
    }
  }
  return total / (3.0 * ImageWidth(a) * ImageHeight(a));
}

// The mean error a quality may give on the scene: JPEG's quantisation steps scale (in
// percent) with 5000 / quality below 50 and with 200 - 2 x quality above it, and the error
// grows far slower than the steps; 4:2:0 chroma loses some of the hard edges at any quality.
double ErrorBound(int quality) {
  const double scale = quality < 50 ? 5000.0 / quality : 200.0 - 2.0 * quality;
  return 4.5 + 2.5 * std::log2(1.0 + scale / 10.0);
}

DecodedImage RoundTrip(const ImageBuffer& image, int quality) {
  std::vector<std::uint8_t> bytes;
  std::string problem;
  EXPECT_TRUE(EncodeImage(image, WriteFormat::kJpeg, bytes, problem, quality)) << problem;
  EXPECT_EQ(std::optional<ReadFormat>(ReadFormat::kJpeg), ReadFormatOf(bytes.data(), bytes.size()));
  return DecodeJpeg(bytes);
}

class JpegQuality : public ::testing::TestWithParam<int> {};

TEST_P(JpegQuality, PixelsComeBackWithinTheQualitysError) {
  const int quality = GetParam();
  const ImagePtr image = Scene(96, 64);
  const DecodedImage back = RoundTrip(*image, quality);
  ASSERT_NE(nullptr, back.image) << back.problem;
  ASSERT_EQ(96, ImageWidth(*back.image));
  ASSERT_EQ(64, ImageHeight(*back.image));
  const double error = MeanAbsoluteError(*image, *back.image);
  EXPECT_LE(error, ErrorBound(quality)) << "quality " << quality;
}

INSTANTIATE_TEST_SUITE_P(Qualities, JpegQuality, ::testing::Values(1, 10, 50, 75, 90, 100));

TEST(JpegWrite, AHigherQualityLosesLess) {
  const ImagePtr image = Scene(96, 64);
  double last = 1e9;
  for (const int quality : {5, 25, 50, 75, 95}) {
    const DecodedImage back = RoundTrip(*image, quality);
    ASSERT_NE(nullptr, back.image) << back.problem;
    const double error = MeanAbsoluteError(*image, *back.image);
    EXPECT_LT(error, last) << "quality " << quality;
    last = error;
  }
}

TEST(JpegWrite, TheDefaultQualityIsSeventyFive) {
  const ImagePtr image = Scene(40, 24);
  std::vector<std::uint8_t> byDefault, at75, at90;
  std::string problem;
  ASSERT_TRUE(EncodeImage(*image, WriteFormat::kJpeg, byDefault, problem)) << problem;
  ASSERT_TRUE(EncodeJpeg(*image, 75, at75, problem)) << problem;
  ASSERT_TRUE(EncodeJpeg(*image, 90, at90, problem)) << problem;
  EXPECT_EQ(at75, byDefault);
  EXPECT_NE(at90, byDefault);
}

// Odd sides leave part-filled blocks and chroma pairs; the top row must stay on top.
TEST(JpegWrite, EverySizeComesBackUpright) {
  const struct {
    int width, height;
  } kSizes[] = {{1, 1}, {1, 9}, {9, 1}, {17, 9}, {33, 16}, {8, 8}};
  for (const auto& size : kSizes) {
    ImagePtr image = NewImage24(size.width, size.height);
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        std::uint8_t* p = image->data() + PixelOffset(*image, x, y);
        const bool top = y < (size.height + 1) / 2;
        p[0] = top ? 0 : 255;  // blue below
        p[1] = 0;
        p[2] = top ? 255 : 0;  // red above
      }
    }
    const DecodedImage back = RoundTrip(*image, 95);
    ASSERT_NE(nullptr, back.image) << back.problem;
    ASSERT_EQ(size.width, ImageWidth(*back.image));
    ASSERT_EQ(size.height, ImageHeight(*back.image));
    const Rgb top = PixelAt(*back.image, 0, 0);
    EXPECT_GT(top.red, 150) << size.width << "x" << size.height;
    EXPECT_LT(top.blue, 100) << size.width << "x" << size.height;
    if (size.height > 1) {
      const Rgb bottom = PixelAt(*back.image, size.width - 1, size.height - 1);
      EXPECT_GT(bottom.blue, 150) << size.width << "x" << size.height;
      EXPECT_LT(bottom.red, 100) << size.width << "x" << size.height;
    }
  }
}

TEST(JpegWrite, AQualityOutsideOneToAHundredIsRefused) {
  const ImagePtr image = Scene(8, 8);
  for (const int quality : {0, -1, 101}) {
    std::vector<std::uint8_t> bytes;
    std::string problem;
    EXPECT_FALSE(EncodeJpeg(*image, quality, bytes, problem));
    EXPECT_EQ("the JPEG quality must be from 1 to 100, not " + std::to_string(quality), problem);
    EXPECT_TRUE(bytes.empty());
  }
}

}  // namespace
}  // namespace pixmuta::image
