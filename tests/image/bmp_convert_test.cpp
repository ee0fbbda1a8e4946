#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "bmp_builder.h"
#include "image/bmp_file.h"
#include "image/open_image.h"
#include "image_probe.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

using ::pixmuta::testing::TempDir;
using testing::BuildBmp;
using testing::PixelAt;
using testing::Rgb;
using testing::TestBmp;

const std::vector<std::array<std::uint8_t, 3>> kBlackWhite = {{0, 0, 0}, {255, 255, 255}};
// Entries as blue, green, red.
const std::vector<std::array<std::uint8_t, 3>> kFourColours = {
    {0, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 0, 0}};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};

// Hands on whatever ReadBmp returns without a check, so a refused file reaches the caller as a
// null image; callers assert on the result before they read from it.
ImagePtr Load(const TempDir& dir, const TestBmp& bmp) {
  return ConvertTo24Bit(ReadBmp(dir.Write("image.bmp", BuildBmp(bmp))));
}

// Every image after conversion: 24 bits, bottom-up, headers consistent with its rows.
void ExpectInvariants(const ImageBuffer& image, int width, int height) {
  EXPECT_EQ(ReadU16(image, kBiBitCount), 24);
  EXPECT_EQ(ReadU32(image, kBiCompression), 0u);
  EXPECT_EQ(ReadU32(image, kBiClrUsed), 0u);
  EXPECT_EQ(ImageWidth(image), width);
  EXPECT_EQ(ImageHeight(image), height);
  // The rows must end within the size the header states, and that size within the buffer. Both are
  // upper bounds, so spare bytes after the rows pass here; the exact sizes are checked in
  // WritesNewHeadersAndKeepsTheOthers.
  const std::size_t end = ReadU32(image, kBfOffBits) + std::size_t(ImageStride(image)) * height;
  EXPECT_LE(end, ReadU32(image, kBfSize));
  EXPECT_LE(ReadU32(image, kBfSize), image.size());
  EXPECT_FALSE(image.corePalette);
}

// The height goes into the header as given and is not derived from the rows, so a caller must pass
// as many rows as the height says.
TestBmp Bmp(std::int32_t width, std::int32_t height, std::uint16_t bits,
            std::vector<std::array<std::uint8_t, 3>> palette,
            std::vector<std::vector<std::uint8_t>> rows, bool coreHeader = false) {
  TestBmp bmp;
  bmp.width = width;
  bmp.height = height;
  bmp.bitCount = bits;
  bmp.palette = std::move(palette);
  bmp.rows = std::move(rows);  // bottom row first
  bmp.coreHeader = coreHeader;
  return bmp;
}

// A 16- or 32-bit file with bit fields: masks red, green, blue (and alpha) in a header of
// infoSize bytes, or after the 40-byte one.
TestBmp Masked(std::int32_t width, std::uint16_t bits, std::vector<std::uint32_t> masks,
               std::uint32_t infoSize, std::vector<std::uint8_t> row) {
  TestBmp bmp = Bmp(width, 1, bits, {}, {std::move(row)});
  // Compression 3 is BI_BITFIELDS: the masks, not a fixed layout, say where each channel lies in a
  // pixel.
  bmp.compression = 3;
  bmp.masks = std::move(masks);
  bmp.infoSize = infoSize;
  return bmp;
}

constexpr Rgb K = kBlack;
constexpr Rgb W = kWhite;

// Narrow channels are expected to be stretched to the full 0 to 255 range: one step of five bits
// is 255/31, about 8, one of six bits is 255/63, about 4, and the value 7 in four bits is 7 * 17 =
// 119. A ten-bit field loses its two lowest bits instead, so blue 0x200 becomes 128. In cases of
// two rows the stored order is the reverse of the expected one: in the 1-bit case 0x7F, 0x00 is
// stored last and is the top row, black, seven white, black.
TEST(ConvertTo24Bit, DecodesThePixelsOfEveryDepth) {
  const struct Case {
    const char* label;
    TestBmp bmp;
    std::vector<std::vector<Rgb>> expected;  // image rows, top first
  } cases[] = {
      {"1 bit: the most significant bit is the leftmost pixel",
       Bmp(9, 2, 1, kBlackWhite, {{0x80, 0x80}, {0x7F, 0x00}}),
       {{K, W, W, W, W, W, W, W, K}, {W, K, K, K, K, K, K, K, W}}},
      {"4 bits: the high nibble first",
       Bmp(3, 1, 4, kFourColours, {{0x12, 0x30}}),
       {{kRed, kGreen, kBlue}}},
      {"8 bits: one entry a byte",
       Bmp(5, 2, 8, kFourColours, {{3, 2, 1, 0, 3}, {0, 1, 2, 3, 0}}),
       {{K, kRed, kGreen, kBlue, K}, {kBlue, kGreen, kRed, K, kBlue}}},
      {"core header: 3-byte palette entries",
       Bmp(4, 1, 8, kFourColours, {{0, 1, 2, 3}}, true),
       {{K, kRed, kGreen, kBlue}}},
      // 0x7C00 red, 0x03E0 green, 0x001F blue, 0x7FFF white, 0x0421 one step of each.
      {"16 bits: 5-5-5",
       Bmp(5, 1, 16, {}, {{0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F, 0x21, 0x04}}),
       {{kRed, kGreen, kBlue, W, Rgb{8, 8, 8}}}},
      {"32 bits: blue, green, red, unused",
       Bmp(2, 1, 32, {}, {{10, 20, 30, 99, 40, 50, 60, 99}}),
       {{Rgb{30, 20, 10}, Rgb{60, 50, 40}}}},
      // One step of red and blue is 8 at five bits, of green 4 at six.
      {"16 bits: 5-6-5 bit fields after the 40-byte header",
       Masked(5, 16, {0xF800, 0x07E0, 0x001F}, 40,
              {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF, 0x21, 0x08}),
       {{kRed, kGreen, kBlue, W, Rgb{8, 4, 8}}}},
      {"16 bits: X1-5-5-5 in a V5 header, the unused bit ignored",
       Masked(2, 16, {0x7C00, 0x03E0, 0x001F, 0}, 124, {0x00, 0xFC, 0x1F, 0x80}),
       {{kRed, kBlue}}},
      {"16 bits: 4-4-4-4 in a V4 header, alpha ignored",
       Masked(2, 16, {0x0F00, 0x00F0, 0x000F, 0xF000}, 108, {0x00, 0xFF, 0x70, 0x00}),
       {{kRed, Rgb{0, 119, 0}}}},
      {"32 bits: B-G-R-A in a V5 header",
       Masked(2, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 124, {10, 20, 30, 99, 40, 50, 60, 0}),
       {{Rgb{30, 20, 10}, Rgb{60, 50, 40}}}},
      {"32 bits: R-G-B-X after the 40-byte header",
       Masked(1, 32, {0xFF, 0xFF00, 0xFF0000}, 40, {10, 20, 30, 0}),
       {{Rgb{10, 20, 30}}}},
      {"32 bits: 10-10-10 fields keep their eight highest bits",
       Masked(2, 32, {0x3FF00000, 0x000FFC00, 0x000003FF}, 40,
              {0x00, 0x00, 0xF0, 0x3F, 0x00, 0x02, 0x00, 0x00}),
       {{kRed, Rgb{0, 0, 128}}}},
      {"a mask of 0 gives 0",
       Masked(1, 16, {0x7C00, 0x03E0, 0}, 40, {0xFF, 0x7F}),
       {{Rgb{255, 255, 0}}}},
      {"entries beyond the stored palette are black",
       Bmp(4, 1, 8, {{255, 255, 255}, {0, 0, 255}}, {{0, 1, 2, 255}}),
       {{W, kRed, K, K}}},
      {"a file without palette gives black", Bmp(2, 1, 4, {}, {{0x10}}), {{K, K}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    ImagePtr image = Load(dir, c.bmp);
    ASSERT_TRUE(image);
    // The size comes from the expected pixels, not from the TestBmp, so each case needs at least
    // one row and rows of equal length.
    const int height = static_cast<int>(c.expected.size());
    const int width = static_cast<int>(c.expected[0].size());
    ExpectInvariants(*image, width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        EXPECT_EQ(PixelAt(*image, x, y), c.expected[y][x]) << x << "," << y;
      }
    }
  }
}

TEST(ConvertTo24Bit, WritesNewHeadersAndKeepsTheOthers) {
  TempDir dir;
  TestBmp bmp;
  bmp.width = 5;
  bmp.height = 3;
  bmp.bitCount = 8;
  bmp.palette = kFourColours;
  bmp.rows = {{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}};
  ImagePtr image = Load(dir, bmp);
  ASSERT_TRUE(image);
  // Five pixels take 15 bytes, padded to 16, so three rows and 54 bytes of headers make 102. The
  // palette is gone: the source had its pixels at 70, after four entries of 4 bytes.
  EXPECT_EQ(image->size(), 54u + 16u * 3u);
  EXPECT_EQ(ReadU32(*image, kBfSize), image->size());
  EXPECT_EQ(ReadU32(*image, kBfOffBits), 54u);
  EXPECT_EQ(ReadU32(*image, kBiSize), 40u);
  // 2835 is what BuildBmp puts in the source header, so these two lines show that the resolution
  // is carried over.
  EXPECT_EQ(ReadU32(*image, kBiXPelsPerMeter), 2835u);
  EXPECT_EQ(ReadU32(*image, kBiYPelsPerMeter), 2835u);
  EXPECT_EQ(ReadU16(*image, kBiPlanes), 1);
}

// Two rows listed top-down: the top row's first pixel is red, the bottom row's blue.
struct TopDownCase {
  std::uint16_t bits;
  std::vector<std::uint8_t> top, bottom;
};

// The 24-bit case matters as much as the others: its pixels need no change of depth, yet its rows
// must still be turned.
TEST(ConvertTo24Bit, TurnsTopDownRowsBottomUpAtEveryBitCount) {
  const TopDownCase cases[] = {
      {1, {0x80}, {0x00}},
      {4, {0x10}, {0x30}},
      {8, {1}, {3}},
      {16, {0x00, 0x7C}, {0x1F, 0x00}},
      {24, {0, 0, 255}, {255, 0, 0}},
      {32, {0, 0, 255, 0}, {255, 0, 0, 0}},
  };
  for (const TopDownCase& c : cases) {
    TempDir dir;
    TestBmp bmp;
    bmp.width = 1;
    // The negative height marks the rows as top-down; BuildBmp stores them in the order listed, so
    // the top row comes first in the file.
    bmp.height = -2;
    bmp.bitCount = c.bits;
    // Entry 0 is blue and entry 1 red here, so the bit set in 0x80 gives red and 0x00 gives blue.
    // With kFourColours the indexes are 1 for red and 3 for blue.
    if (c.bits == 1) bmp.palette = {{255, 0, 0}, {0, 0, 255}};
    if (c.bits == 4 || c.bits == 8) bmp.palette = kFourColours;
    bmp.rows = {c.top, c.bottom};
    ImagePtr image = Load(dir, bmp);
    ASSERT_TRUE(image) << c.bits << " bits";
    ExpectInvariants(*image, 1, 2);
    EXPECT_EQ(PixelAt(*image, 0, 0), kRed) << c.bits << " bits";
    EXPECT_EQ(PixelAt(*image, 0, 1), kBlue) << c.bits << " bits";
  }
}

TEST(ConvertTo24Bit, ReturnsA24BitImageItself) {
  TempDir dir;
  TestBmp bmp;
  // The defaults of TestBmp already describe a 24-bit image of one pixel, so a single row of three
  // bytes completes it.
  bmp.rows = {{1, 2, 3}};
  ImagePtr image = ReadBmp(dir.Write("a.bmp", BuildBmp(bmp)));
  ASSERT_TRUE(image);
  // The address is taken before the move, since image no longer holds the buffer afterwards. An
  // equal address shows that the buffer was passed through and not copied.
  const ImageBuffer* before = image.get();
  ImagePtr same = ConvertTo24Bit(std::move(image));
  EXPECT_EQ(same.get(), before);
  EXPECT_FALSE(ConvertTo24Bit(nullptr));
}

}  // namespace
}  // namespace pixmuta::image
