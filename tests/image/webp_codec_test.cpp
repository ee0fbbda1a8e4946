// WebP natively through libwebp: still images read with their alpha on black, the lossy
// output at its quality the right way up, and files that cannot hold what they claim
// refused at once.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "decoded_rgb.h"
#include "image/image_codecs.h"
#include "image/webp_codec.h"

namespace pixmuta::image {
namespace {

using testing::ExpectRefused;
using testing::RgbOf;

// width x height RGBA, top row first, each pixel different; alpha 255 unless withAlpha.
std::vector<std::uint8_t> Rgba(int width, int height, bool withAlpha) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgba.insert(rgba.end(), {std::uint8_t(x * 29 + y * 3), std::uint8_t(200 - y * 13),
                               std::uint8_t(x * y + 40),
                               std::uint8_t(withAlpha ? (x * 67 + y * 31) % 256 : 255)});
    }
  }
  return rgba;
}

std::vector<std::uint8_t> Lossless(const std::vector<std::uint8_t>& rgba, int width, int height) {
  std::uint8_t* out = nullptr;
  const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &out);
  std::vector<std::uint8_t> bytes(out, out + size);
  WebPFree(out);
  return bytes;
}

std::vector<std::uint8_t> OnBlack(const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> rgb;
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    for (int c = 0; c < 3; ++c)
      rgb.push_back(std::uint8_t((rgba[i + c] * rgba[i + 3] + 127) / 255));
  }
  return rgb;
}

TEST(WebpRead, StillImagesDecodeToTheirPixels) {
  struct Case {
    const char* what;
    int width, height;
    bool alpha;
  } cases[] = {
      {"opaque", 9, 7, false},
      {"with alpha", 8, 5, true},
      {"one pixel", 1, 1, false},
      {"one row with alpha", 33, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> rgba = Rgba(c.width, c.height, c.alpha);
    const DecodedImage decoded = DecodeImage(ReadFormat::kWebp, Lossless(rgba, c.width, c.height));
    ASSERT_NE(decoded.image, nullptr) << decoded.problem;
    EXPECT_EQ(ImageWidth(*decoded.image), c.width);
    EXPECT_EQ(ImageHeight(*decoded.image), c.height);
    EXPECT_EQ(RgbOf(*decoded.image), OnBlack(rgba));
    EXPECT_EQ(decoded.losses.alphaOnBlack, c.alpha);
  }
}

// The 24-bit image of the rgba's colours.
ImagePtr ImageOf(const std::vector<std::uint8_t>& rgba, int width, int height) {
  ImagePtr image = NewImage24(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* in = rgba.data() + 4 * (y * width + x);
      std::uint8_t* p = image->data() + PixelOffset(*image, x, y);
      p[0] = in[2];
      p[1] = in[1];
      p[2] = in[0];
    }
  }
  return image;
}

// What libwebp makes of the same pixels handed to it top row first at the same quality.
std::vector<std::uint8_t> ReferenceLossy(const std::vector<std::uint8_t>& rgba, int width,
                                         int height) {
  std::vector<std::uint8_t> rgb;
  for (std::size_t i = 0; i < rgba.size(); i += 4)
    rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
  std::uint8_t* out = nullptr;
  const std::size_t size = WebPEncodeRGB(rgb.data(), width, height, width * 3, kWebpQuality, &out);
  std::vector<std::uint8_t> bytes(out, out + size);
  WebPFree(out);
  return bytes;
}

TEST(WebpWrite, IsLossyAtItsQualityAndTheRightWayUp) {
  for (const auto& [width, height] : {std::pair{16, 16}, {37, 23}, {1, 5}, {130, 3}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const std::vector<std::uint8_t> rgba = Rgba(width, height, false);
    std::vector<std::uint8_t> bytes;
    std::string problem;
    ASSERT_TRUE(EncodeImage(*ImageOf(rgba, width, height), WriteFormat::kWebp, bytes, problem))
        << problem;
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "VP8 ");
    EXPECT_EQ(bytes, ReferenceLossy(rgba, width, height));
    const DecodedImage decoded = DecodeImage(ReadFormat::kWebp, bytes);
    ASSERT_NE(decoded.image, nullptr) << decoded.problem;
    EXPECT_EQ(ImageWidth(*decoded.image), width);
    EXPECT_EQ(ImageHeight(*decoded.image), height);
  }
}

TEST(WebpWrite, RefusesWhatWebpCannotHold) {
  std::vector<std::uint8_t> bytes;
  std::string problem;
  EXPECT_FALSE(EncodeImage(*NewImage24(16384, 1), WriteFormat::kWebp, bytes, problem));
  EXPECT_EQ(problem, "WebP holds at most 16383 x 16383 pixels");
}

// A lossless WebP header claiming width x height, padded with zeros to 100 bytes.
std::vector<std::uint8_t> Claiming(std::uint32_t width, std::uint32_t height) {
  const std::uint32_t bits = (width - 1) | ((height - 1) << 14);
  std::vector<std::uint8_t> bytes = {'R',
                                     'I',
                                     'F',
                                     'F',
                                     92,
                                     0,
                                     0,
                                     0,
                                     'W',
                                     'E',
                                     'B',
                                     'P',
                                     'V',
                                     'P',
                                     '8',
                                     'L',
                                     80,
                                     0,
                                     0,
                                     0,
                                     0x2F,
                                     std::uint8_t(bits),
                                     std::uint8_t(bits >> 8),
                                     std::uint8_t(bits >> 16),
                                     std::uint8_t(bits >> 24)};
  bytes.resize(100, 0);
  return bytes;
}

TEST(WebpRead, BadFilesAreRefusedWithTheirReason) {
  const std::vector<std::uint8_t> good = Lossless(Rgba(20, 20, true), 20, 20);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string problem;  // empty: any reason
  } cases[] = {
      {"16383 x 16383 in 100 bytes", Claiming(16383, 16383),
       "the file is too short for a 16383 x 16383 image"},
      {"cut short", {good.begin(), good.begin() + long(good.size()) - 10}, ""},
      {"the RIFF header alone", {good.begin(), good.begin() + 12}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRefused(ReadFormat::kWebp, c.bytes, c.problem);
  }
}

}  // namespace
}  // namespace pixmuta::image
#endif
