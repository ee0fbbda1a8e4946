// The row conversions, in each of their builds (row_builds.h) and as the program calls them,
// and the PPM/PGM encoder built on them, held to the pixel-by-pixel forms they replace: the
// same bytes, the same refusals, over generated rows and images.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "image/image_codecs.h"
#include "image/pixel_view.h"
#include "image/row_builds.h"
#include "image/row_convert.h"

namespace pixmuta::image {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct RowBuild {
  const char* name;
  void (*swap)(const std::uint8_t*, std::uint8_t*, std::size_t);
  void (*spread)(const std::uint8_t*, std::uint8_t*, std::size_t);
  std::size_t (*grey)(const std::uint8_t*, std::uint8_t*, std::size_t);
  void (*join)(const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, std::uint8_t*,
               std::size_t);
  void (*split)(const std::uint8_t*, double*, double*, double*, std::size_t);
};

// The baseline, the wide build where it runs, and what the program calls.
std::vector<RowBuild> RowBuilds() {
  std::vector<RowBuild> builds = {
      {"baseline", baseline_rows::SwapRedAndBlue, baseline_rows::BgrFromGrey,
       baseline_rows::GreyFromBgr, baseline_rows::BgrFromPlanes, baseline_rows::PlanesFromBgr},
      {"called", SwapRedAndBlue, BgrFromGrey, GreyFromBgr, BgrFromPlanes, PlanesFromBgr}};
  if (HasWideRows()) {
    builds.push_back({"wide", wide_rows::SwapRedAndBlue, wide_rows::BgrFromGrey,
                      wide_rows::GreyFromBgr, wide_rows::BgrFromPlanes, wide_rows::PlanesFromBgr});
  }
  return builds;
}

constexpr std::uint8_t kGuard = 0xA5;
constexpr std::size_t kGuardBytes = 40;

Bytes RandomBytes(std::size_t count, std::mt19937& random) {
  Bytes bytes(count);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

// Widths across the vector loops' edges, and two long rows.
std::vector<std::size_t> Widths() {
  std::vector<std::size_t> widths;
  for (std::size_t w = 0; w <= 70; ++w) widths.push_back(w);
  for (std::size_t w : {127, 128, 129, 255, 256, 257, 1000, 8191}) widths.push_back(w);
  return widths;
}

// out, kGuardBytes of guard on each side: what a conversion wrote, and whether it kept to it.
struct Guarded {
  explicit Guarded(std::size_t count) : bytes(count + 2 * kGuardBytes, kGuard) {}
  std::uint8_t* out() { return bytes.data() + kGuardBytes; }
  Bytes Inside(std::size_t count) const {
    return Bytes(bytes.begin() + kGuardBytes, bytes.begin() + std::ptrdiff_t(kGuardBytes + count));
  }
  bool GuardsKept(std::size_t count) const {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if ((i < kGuardBytes || i >= kGuardBytes + count) && bytes[i] != kGuard) return false;
    }
    return true;
  }
  Bytes bytes;
};

TEST(RowConvert, SwapsAndSpreadsAsPixelByPixel) {
  std::mt19937 random(31);
  for (const RowBuild& build : RowBuilds()) {
    for (const std::size_t width : Widths()) {
      SCOPED_TRACE(std::string(build.name) + ", " + std::to_string(width));
      const Bytes rgb = RandomBytes(3 * width, random);
      const Bytes grey = RandomBytes(width, random);
      Bytes swapped(3 * width), spread(3 * width);
      for (std::size_t x = 0; x < width; ++x) {
        swapped[3 * x] = rgb[3 * x + 2];
        swapped[3 * x + 1] = rgb[3 * x + 1];
        swapped[3 * x + 2] = rgb[3 * x];
        spread[3 * x] = spread[3 * x + 1] = spread[3 * x + 2] = grey[x];
      }
      Guarded out(3 * width);
      build.swap(rgb.data(), out.out(), width);
      EXPECT_EQ(out.Inside(3 * width), swapped);
      EXPECT_TRUE(out.GuardsKept(3 * width));
      Guarded greyOut(3 * width);
      build.spread(grey.data(), greyOut.out(), width);
      EXPECT_EQ(greyOut.Inside(3 * width), spread);
      EXPECT_TRUE(greyOut.GuardsKept(3 * width));
    }
  }
}

// Pixels to three planes of numbers and three planes of bytes to pixels, as a pixel at a time.
TEST(RowConvert, SplitsAndJoinsPlanesAsPixelByPixel) {
  std::mt19937 random(57);
  for (const RowBuild& build : RowBuilds()) {
    for (const std::size_t width : Widths()) {
      SCOPED_TRACE(std::string(build.name) + ", " + std::to_string(width));
      const Bytes bgr = RandomBytes(3 * width, random);
      std::vector<double> planes[3];
      for (std::vector<double>& plane : planes) plane.assign(width + 2, -1.0);
      build.split(bgr.data(), planes[0].data(), planes[1].data(), planes[2].data(), width);
      for (int c = 0; c < 3; ++c) {
        for (std::size_t x = 0; x < width; ++x) {
          ASSERT_EQ(planes[c][x], double(bgr[3 * x + std::size_t(c)])) << c << ", " << x;
        }
        EXPECT_EQ(planes[c][width], -1.0);
      }
      const Bytes blue = RandomBytes(width, random), green = RandomBytes(width, random),
                  red = RandomBytes(width, random);
      Bytes joined(3 * width);
      for (std::size_t x = 0; x < width; ++x) {
        joined[3 * x] = blue[x];
        joined[3 * x + 1] = green[x];
        joined[3 * x + 2] = red[x];
      }
      Guarded out(3 * width);
      build.join(blue.data(), green.data(), red.data(), out.out(), width);
      EXPECT_EQ(out.Inside(3 * width), joined);
      EXPECT_TRUE(out.GuardsKept(3 * width));
    }
  }
}

// Grey rows with one pixel made colour by one channel, at every place: the count of grey
// pixels before it, and their levels.
TEST(RowConvert, GreyStopsAtTheFirstColourAsPixelByPixel) {
  std::mt19937 random(7);
  for (const RowBuild& build : RowBuilds()) {
    for (const std::size_t width : Widths()) {
      Bytes bgr(3 * width);
      for (std::size_t x = 0; x < width; ++x) {
        bgr[3 * x] = bgr[3 * x + 1] = bgr[3 * x + 2] = static_cast<std::uint8_t>(random());
      }
      for (std::size_t colour = 0; colour <= width; colour += width > 80 ? 97 : 1) {
        for (int channel = 0; channel < 3; ++channel) {
          SCOPED_TRACE(std::string(build.name) + ", " + std::to_string(width) +
                       " wide, colour at " + std::to_string(colour) + " in channel " +
                       std::to_string(channel));
          Bytes row = bgr;
          if (colour < width) row[3 * colour + std::size_t(channel)] ^= 0x10;
          std::size_t expected = 0;
          while (expected < width && row[3 * expected] == row[3 * expected + 1] &&
                 row[3 * expected + 1] == row[3 * expected + 2]) {
            ++expected;
          }
          Guarded out(width);
          const std::size_t grey = build.grey(row.data(), out.out(), width);
          ASSERT_EQ(grey, expected);
          ASSERT_EQ(grey, colour < width ? colour : width);
          for (std::size_t x = 0; x < grey; ++x) ASSERT_EQ(out.out()[x], row[3 * x]) << x;
          // What follows the first colour may be written, but nothing outside the row.
          EXPECT_TRUE(out.GuardsKept(width));
        }
      }
    }
  }
}

// The encoder as it was, a pixel at a time.
bool EncodePnmPixelByPixel(const ImageBuffer& image, bool grey, Bytes& bytes,
                           std::string& problem) {
  const PixelView rows = ViewPixels(image);
  const std::string header = std::string(grey ? "P5\n" : "P6\n") + std::to_string(rows.Width()) +
                             " " + std::to_string(rows.Height()) + "\n255\n";
  bytes.assign(header.begin(), header.end());
  for (int y = 0; y < rows.Height(); ++y) {
    for (int x = 0; x < rows.Width(); ++x) {
      const std::uint8_t* p = rows.Row(y) + 3 * x;
      if (!grey) {
        bytes.insert(bytes.end(), {p[2], p[1], p[0]});
      } else if (p[0] == p[1] && p[1] == p[2]) {
        bytes.push_back(p[0]);
      } else {
        problem = "the result is not grey in every pixel (the first colour is at " +
                  std::to_string(x) + "," + std::to_string(y) +
                  "), so it cannot be written as PGM; write PPM, PNG or BMP instead";
        bytes.clear();
        return false;
      }
    }
  }
  return true;
}

TEST(EncodePnm, WritesAndRefusesAsPixelByPixel) {
  std::mt19937 random(2027);
  struct Shape {
    int width, height;
  };
  const Shape shapes[] = {{1, 1}, {2, 3}, {3, 2}, {5, 4}, {17, 3}, {64, 2}, {65, 5}, {300, 7}};
  for (const Shape shape : shapes) {
    // Colour everywhere; grey everywhere; grey but one pixel, at a few places.
    const int pixels = shape.width * shape.height;
    for (int colourAt = -2; colourAt<pixels; colourAt += pixels> 20 ? pixels / 5 + 1 : 1) {
      SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height) + ", " +
                   std::to_string(colourAt));
      ImagePtr image = NewImage24(shape.width, shape.height);
      ASSERT_TRUE(image);
      const MutablePixelView rows = ViewPixels(*image);
      for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
          std::uint8_t* p = rows.Row(y) + 3 * x;
          p[0] = p[1] = p[2] = static_cast<std::uint8_t>(random());
          if (colourAt == -2 || colourAt == y * shape.width + x) {
            p[int(random() % 3)] ^= static_cast<std::uint8_t>(1 + random() % 255);
          }
        }
      }
      for (const bool grey : {false, true}) {
        Bytes expected, actual = {9, 9};
        std::string expectedProblem, actualProblem;
        const bool expectedOk = EncodePnmPixelByPixel(*image, grey, expected, expectedProblem);
        EXPECT_EQ(EncodeImage(*image, grey ? WriteFormat::kPgm : WriteFormat::kPpm, actual,
                              actualProblem),
                  expectedOk);
        EXPECT_EQ(actual, expected);
        EXPECT_EQ(actualProblem, expectedProblem);
      }
    }
  }
}

// Large enough to be shared out: the same file and the same refusal on any thread count as
// on one, whichever band meets the first colour.
TEST(EncodePnm, WritesAndRefusesAlikeOnAnyThreadCount) {
  constexpr int kWidth = 1801, kHeight = 2400;  // 13 MB of rows: up to three bands
  ImagePtr image = NewImage24(kWidth, kHeight);
  ASSERT_TRUE(image);
  const MutablePixelView rows = ViewPixels(*image);
  std::mt19937 random(4);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = rows.Row(y) + 3 * x;
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(random());
    }
  }
  struct Colour {
    int x, y;
  };
  // None; in the first row; at the end of one band and in the next; in one band twice; the
  // last pixel.
  const std::vector<std::vector<Colour>> colourings = {{},
                                                       {{5, 0}},
                                                       {{kWidth - 1, 799}, {0, 1200}},
                                                       {{3, 1300}, {1, 1500}},
                                                       {{kWidth - 1, kHeight - 1}}};
  for (const std::vector<Colour>& colours : colourings) {
    ImagePtr copy = DuplicateImage(*image);
    const MutablePixelView copyRows = ViewPixels(*copy);
    for (const Colour& c : colours) copyRows.Row(c.y)[3 * c.x + 1] ^= 0x40;
    for (const bool grey : {false, true}) {
      Bytes expected;
      std::string expectedProblem;
      const bool expectedOk = EncodePnmPixelByPixel(*copy, grey, expected, expectedProblem);
      for (const int threads : {1, 2, 3, 6, 16}) {
        SCOPED_TRACE(std::to_string(colours.size()) + " colours, " + (grey ? "PGM" : "PPM") + ", " +
                     std::to_string(threads) + " threads");
        Bytes actual;
        std::string problem;
        EXPECT_EQ(EncodeImage(*copy, grey ? WriteFormat::kPgm : WriteFormat::kPpm, actual, problem,
                              kDefaultJpegQuality, threads),
                  expectedOk);
        EXPECT_TRUE(actual == expected);
        EXPECT_EQ(problem, expectedProblem);
      }
    }
  }
}

}  // namespace
}  // namespace pixmuta::image
