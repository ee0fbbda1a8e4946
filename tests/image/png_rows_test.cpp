// The PNG reader that puts each row straight into the 24-bit image against the reader it
// replaced, which went through RGBA rows (a whole RGBA image for an interlaced file) and
// inflated the image data to its end: the same pixels, the same notes of what was lost and
// the same messages, over every colour type and bit depth, with and without tRNS and
// interlacing, whole, cut short and damaged.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/png_fixture.h"
#include "image/png_codec.h"
#include "png_rgba_reference.h"

namespace pixmuta::image {
namespace {

using cli::testing::BlackPngWithDataAfterRows;
using cli::testing::ChunkCrc;
using cli::testing::FirstIdatOffset;
using cli::testing::MakePng;
using cli::testing::PngLayout;
using cli::testing::PutU32;

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

enum class Outcome { kRead, kRefused, kEither };

// Both readers on the bytes: everything they give back must be the same.
void ExpectSameAsReference(const std::string& png, const std::string& what,
                           Outcome outcome = Outcome::kEither) {
  SCOPED_TRACE(what);
  const DecodedImage expected = testing::DecodePngThroughRgba(Bytes(png));
  if (outcome != Outcome::kEither) {
    ASSERT_EQ(expected.image != nullptr, outcome == Outcome::kRead) << expected.problem;
  }
  const DecodedImage actual = DecodePng(Bytes(png));
  EXPECT_EQ(expected.problem, actual.problem);
  EXPECT_EQ(expected.outOfMemory, actual.outOfMemory);
  EXPECT_EQ(expected.losses.alphaOnBlack, actual.losses.alphaOnBlack);
  EXPECT_EQ(expected.losses.reducedFromBits, actual.losses.reducedFromBits);
  ASSERT_EQ(expected.image == nullptr, actual.image == nullptr);
  if (expected.image) {
    EXPECT_TRUE(expected.image->bytes == actual.image->bytes);
  }
}

struct Kind {
  int colourType;
  int depth;
  bool transparency;  // a tRNS chunk
};

std::vector<Kind> AllKinds() {
  std::vector<Kind> kinds;
  for (int depth : {1, 2, 4, 8, 16}) {
    kinds.push_back({PNG_COLOR_TYPE_GRAY, depth, false});
    kinds.push_back({PNG_COLOR_TYPE_GRAY, depth, true});
  }
  for (int depth : {1, 2, 4, 8}) {
    kinds.push_back({PNG_COLOR_TYPE_PALETTE, depth, false});
    kinds.push_back({PNG_COLOR_TYPE_PALETTE, depth, true});
  }
  for (int depth : {8, 16}) {
    kinds.push_back({PNG_COLOR_TYPE_RGB, depth, false});
    kinds.push_back({PNG_COLOR_TYPE_RGB, depth, true});
    kinds.push_back({PNG_COLOR_TYPE_GRAY_ALPHA, depth, false});
    kinds.push_back({PNG_COLOR_TYPE_RGB_ALPHA, depth, false});
  }
  return kinds;
}

int Channels(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
  }
}

// A layout of the kind with samples that change from pixel to pixel; alpha samples take
// their extremes as well as values between, and a tRNS colour is one the image has.
PngLayout Layout(const Kind& kind, int width, int height, bool interlaced, unsigned seed) {
  PngLayout layout;
  layout.width = width;
  layout.height = height;
  layout.colourType = kind.colourType;
  layout.depth = kind.depth;
  layout.interlaced = interlaced;
  const bool palette = kind.colourType == PNG_COLOR_TYPE_PALETTE;
  const unsigned entries = palette ? std::min(1u << kind.depth, 200u) : 0;
  const unsigned top = palette ? entries - 1 : (1u << kind.depth) - 1;
  unsigned state = seed * 2654435761u + 12345;
  const auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  };
  const std::size_t count = std::size_t(width) * height * Channels(kind.colourType);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned pick = next();
    layout.samples.push_back(pick % 5 == 0 ? top : pick % 7 == 0 ? 0 : pick % (top + 1));
  }
  for (unsigned i = 0; i < entries * 3; ++i) {
    layout.palette.push_back(static_cast<std::uint8_t>(next()));
  }
  if (kind.transparency) {
    if (palette) {
      for (unsigned i = 0; i < entries && i < 7; ++i) {
        layout.paletteAlpha.push_back(static_cast<std::uint8_t>(i == 0 ? 0 : next()));
      }
    } else {
      const int channels = Channels(kind.colourType);
      layout.transparentColour.assign(layout.samples.begin(), layout.samples.begin() + channels);
    }
  }
  return layout;
}

struct Size {
  int width, height;
};
// Odd sizes and ones below 8, where passes of Adam7 are short or empty.
constexpr Size kSizes[] = {{1, 1}, {2, 3}, {5, 1}, {1, 6}, {9, 9}, {17, 11}};

std::string Describe(const Kind& kind, Size size, bool interlaced) {
  return "colour type " + std::to_string(kind.colourType) + ", depth " +
         std::to_string(kind.depth) + (kind.transparency ? ", tRNS" : "") + ", " +
         std::to_string(size.width) + " x " + std::to_string(size.height) +
         (interlaced ? ", interlaced" : "");
}

TEST(PngRows, EveryKindOfPngDecodesAsThroughRgba) {
  unsigned seed = 1;
  for (const Kind& kind : AllKinds()) {
    for (const Size size : kSizes) {
      for (const bool interlaced : {false, true}) {
        const std::string png = MakePng(Layout(kind, size.width, size.height, interlaced, ++seed));
        ASSERT_FALSE(png.empty()) << Describe(kind, size, interlaced);
        ExpectSameAsReference(png, Describe(kind, size, interlaced), Outcome::kRead);
      }
    }
  }
}

// The chunk at `at` with its data's byte `offset` changed, and its CRC made right again, so
// that the change reaches the decoder.
std::string WithDataByteChanged(std::string png, std::size_t at, std::size_t offset) {
  const std::uint32_t length = (std::uint32_t(std::uint8_t(png[at])) << 24) |
                               (std::uint32_t(std::uint8_t(png[at + 1])) << 16) |
                               (std::uint32_t(std::uint8_t(png[at + 2])) << 8) |
                               std::uint8_t(png[at + 3]);
  png[at + 8 + offset] = static_cast<char>(png[at + 8 + offset] ^ 0x5A);
  PutU32(png, at + 8 + length, ChunkCrc(png.substr(at + 4, 4 + length)));
  return png;
}

TEST(PngRows, ACutOrDamagedPngFailsAsThroughRgba) {
  unsigned seed = 100;
  for (const Kind& kind : AllKinds()) {
    for (const bool interlaced : {false, true}) {
      const std::string png = MakePng(Layout(kind, 17, 11, interlaced, ++seed));
      const std::string what = Describe(kind, {17, 11}, interlaced);
      for (const std::size_t cut :
           {png.size() / 3, png.size() / 2, png.size() - 13, png.size() - 1}) {
        ExpectSameAsReference(png.substr(0, cut), what + ", cut at " + std::to_string(cut),
                              Outcome::kRefused);
      }
      const std::size_t idat = FirstIdatOffset(png);
      ASSERT_NE(idat, std::string::npos);
      std::string badCrc = png;
      badCrc[idat + 9] = static_cast<char>(badCrc[idat + 9] ^ 1);
      ExpectSameAsReference(badCrc, what + ", IDAT CRC wrong", Outcome::kRefused);
      // The zlib header, the first deflate block, the middle and the Adler-32 at the end.
      const std::size_t length = (png[idat + 3] & 0xFF) | (png[idat + 2] & 0xFF) << 8;
      for (const std::size_t offset : {std::size_t(0), std::size_t(2), length / 2, length - 2}) {
        ExpectSameAsReference(WithDataByteChanged(png, idat, offset),
                              what + ", image data byte " + std::to_string(offset) + " changed");
      }
    }
  }
}

TEST(PngRows, ImageDataRunningOnPastTheRowsReadsAsThroughRgba) {
  // Run-ons from none to about a hundred kilobytes of the file: past what the reader inflates
  // after the last row, it checks the rest without inflating it.
  for (const std::size_t mebibytes : {0, 1, 20, 100}) {
    const std::string png = BlackPngWithDataAfterRows(64, 48, mebibytes);
    const std::string what = std::to_string(mebibytes) + " MiB after the rows";
    ExpectSameAsReference(png, what, Outcome::kRead);
    if (mebibytes == 0) continue;
    const std::size_t idat = FirstIdatOffset(png);
    const std::size_t end = png.size() - 12;  // where IEND begins
    ExpectSameAsReference(png.substr(0, end), what + ", no IEND", Outcome::kRefused);
    ExpectSameAsReference(png.substr(0, end - 6), what + ", cut in the IDAT's CRC",
                          Outcome::kRefused);
    ExpectSameAsReference(png.substr(0, (idat + end) / 2), what + ", cut in the run-on",
                          Outcome::kRefused);
    std::string badCrc = png;
    badCrc[end - 1] = static_cast<char>(badCrc[end - 1] ^ 1);
    ExpectSameAsReference(badCrc, what + ", IDAT CRC wrong", Outcome::kRefused);
    std::string late = png;
    late[(idat + end) / 2] = static_cast<char>(late[(idat + end) / 2] ^ 1);
    ExpectSameAsReference(late, what + ", a byte of the run-on changed, CRC wrong",
                          Outcome::kRefused);
    ExpectSameAsReference(png.substr(0, end) + std::string("\0\0\0\0\0\0\0\0", 8),
                          what + ", an invalid chunk where IEND should be", Outcome::kRefused);
  }
}

}  // namespace
}  // namespace pixmuta::image

#endif
