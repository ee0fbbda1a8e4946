#include <gtest/gtest.h>

#include "bmp_builder.h"
#include "image/bmp_file.h"
#include "image_probe.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

using testing::TestBmp;
using testing::BuildBmp;
using testing::PixelAt;
using testing::Rgb;
using ::pixmuta::testing::TempDir;

const std::vector<std::array<std::uint8_t, 3>> kBlackWhite = {{0, 0, 0}, {255, 255, 255}};
// Entries as blue, green, red.
const std::vector<std::array<std::uint8_t, 3>> kFourColours = {
    {0, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 0, 0}};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};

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
  const std::size_t end = ReadU32(image, kBfOffBits) + std::size_t(ImageStride(image)) * height;
  EXPECT_LE(end, ReadU32(image, kBfSize));
  EXPECT_LE(ReadU32(image, kBfSize), image.size());
  EXPECT_FALSE(image.corePalette);
}

TEST(ConvertTo24Bit, OneBitTakesTheMostSignificantBitAsLeftmostPixel) {
  TempDir dir;
  TestBmp bmp;
  bmp.width = 9;
  bmp.height = 2;
  bmp.bitCount = 1;
  bmp.palette = kBlackWhite;
  bmp.rows = {{0x80, 0x80}, {0x7F, 0x00}};  // bottom row first
  ImagePtr image = Load(dir, bmp);
  ASSERT_TRUE(image);
  ExpectInvariants(*image, 9, 2);
  EXPECT_EQ(PixelAt(*image, 0, 1), kWhite);
  for (int x = 1; x < 8; ++x) EXPECT_EQ(PixelAt(*image, x, 1), kBlack) << x;
  EXPECT_EQ(PixelAt(*image, 8, 1), kWhite);
  EXPECT_EQ(PixelAt(*image, 0, 0), kBlack);
  for (int x = 1; x < 8; ++x) EXPECT_EQ(PixelAt(*image, x, 0), kWhite) << x;
  EXPECT_EQ(PixelAt(*image, 8, 0), kBlack);
}

TEST(ConvertTo24Bit, FourBitsTakeTheHighNibbleFirst) {
  TempDir dir;
  TestBmp bmp;
  bmp.width = 3;
  bmp.bitCount = 4;
  bmp.palette = kFourColours;
  bmp.rows = {{0x12, 0x30}};
  ImagePtr image = Load(dir, bmp);
  ASSERT_TRUE(image);
  ExpectInvariants(*image, 3, 1);
  EXPECT_EQ(PixelAt(*image, 0, 0), kRed);
  EXPECT_EQ(PixelAt(*image, 1, 0), kGreen);
  EXPECT_EQ(PixelAt(*image, 2, 0), kBlue);
}

TEST(ConvertTo24Bit, EightBitsSelectOneEntryPerByte) {
  TempDir dir;
  TestBmp bmp;
  bmp.width = 5;
  bmp.height = 2;
  bmp.bitCount = 8;
  bmp.palette = kFourColours;
  bmp.rows = {{3, 2, 1, 0, 3}, {0, 1, 2, 3, 0}};
  ImagePtr image = Load(dir, bmp);
  ASSERT_TRUE(image);
  ExpectInvariants(*image, 5, 2);
  const Rgb top[] = {kBlack, kRed, kGreen, kBlue, kBlack};
  const Rgb bottom[] = {kBlue, kGreen, kRed, kBlack, kBlue};
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(PixelAt(*image, x, 0), top[x]) << x;
    EXPECT_EQ(PixelAt(*image, x, 1), bottom[x]) << x;
  }
}

TEST(ConvertTo24Bit, CoreHeaderPaletteHasThreeByteEntries) {
  TempDir dir;
  TestBmp bmp;
  bmp.coreHeader = true;
  bmp.width = 4;
  bmp.bitCount = 8;
  bmp.palette = kFourColours;
  bmp.rows = {{0, 1, 2, 3}};
  ImagePtr image = Load(dir, bmp);
  ASSERT_TRUE(image);
  ExpectInvariants(*image, 4, 1);
  const Rgb expected[] = {kBlack, kRed, kGreen, kBlue};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(*image, x, 0), expected[x]) << x;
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
  EXPECT_EQ(image->size(), 54u + 16u * 3u);
  EXPECT_EQ(ReadU32(*image, kBfSize), image->size());
  EXPECT_EQ(ReadU32(*image, kBfOffBits), 54u);
  EXPECT_EQ(ReadU32(*image, kBiSize), 40u);
  EXPECT_EQ(ReadU32(*image, kBiXPelsPerMeter), 2835u);
  EXPECT_EQ(ReadU32(*image, kBiYPelsPerMeter), 2835u);
  EXPECT_EQ(ReadU16(*image, kBiPlanes), 1);
}

TEST(ConvertTo24Bit, SixteenBitsAreFiveFiveFive) {
  TempDir dir;
  TestBmp bmp;
  bmp.width = 5;
  bmp.bitCount = 16;
  // 0x7C00 red, 0x03E0 green, 0x001F blue, 0x7FFF white, 0x0421 one step of each.
  bmp.rows = {{0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F, 0x21, 0x04}};
  ImagePtr image = Load(dir, bmp);
  ASSERT_TRUE(image);
  ExpectInvariants(*image, 5, 1);
  EXPECT_EQ(PixelAt(*image, 0, 0), kRed);
  EXPECT_EQ(PixelAt(*image, 1, 0), kGreen);
  EXPECT_EQ(PixelAt(*image, 2, 0), kBlue);
  EXPECT_EQ(PixelAt(*image, 3, 0), kWhite);
  EXPECT_EQ(PixelAt(*image, 4, 0), (Rgb{8, 8, 8}));
}

TEST(ConvertTo24Bit, ThirtyTwoBitsAreBlueGreenRedUnused) {
  TempDir dir;
  TestBmp bmp;
  bmp.width = 2;
  bmp.bitCount = 32;
  bmp.rows = {{10, 20, 30, 99, 40, 50, 60, 99}};
  ImagePtr image = Load(dir, bmp);
  ASSERT_TRUE(image);
  ExpectInvariants(*image, 2, 1);
  EXPECT_EQ(PixelAt(*image, 0, 0), (Rgb{30, 20, 10}));
  EXPECT_EQ(PixelAt(*image, 1, 0), (Rgb{60, 50, 40}));
}

TEST(ConvertTo24Bit, EntriesBeyondTheStoredPaletteAreBlack) {
  TempDir dir;
  TestBmp bmp;
  bmp.width = 4;
  bmp.bitCount = 8;
  bmp.palette = {{255, 255, 255}, {0, 0, 255}};
  bmp.rows = {{0, 1, 2, 255}};
  ImagePtr image = Load(dir, bmp);
  ASSERT_TRUE(image);
  EXPECT_EQ(PixelAt(*image, 0, 0), kWhite);
  EXPECT_EQ(PixelAt(*image, 1, 0), kRed);
  EXPECT_EQ(PixelAt(*image, 2, 0), kBlack);
  EXPECT_EQ(PixelAt(*image, 3, 0), kBlack);
}

TEST(ConvertTo24Bit, AFileWithoutPaletteGivesBlack) {
  TempDir dir;
  TestBmp bmp;
  bmp.width = 2;
  bmp.bitCount = 4;
  bmp.rows = {{0x10}};
  ImagePtr image = Load(dir, bmp);
  ASSERT_TRUE(image);
  EXPECT_EQ(PixelAt(*image, 0, 0), kBlack);
  EXPECT_EQ(PixelAt(*image, 1, 0), kBlack);
}

// Two rows listed top-down: the top row's first pixel is red, the bottom row's blue.
struct TopDownCase {
  std::uint16_t bits;
  std::vector<std::uint8_t> top, bottom;
};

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
    bmp.height = -2;
    bmp.bitCount = c.bits;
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
  bmp.rows = {{1, 2, 3}};
  ImagePtr image = ReadBmp(dir.Write("a.bmp", BuildBmp(bmp)));
  ASSERT_TRUE(image);
  const ImageBuffer* before = image.get();
  ImagePtr same = ConvertTo24Bit(std::move(image));
  EXPECT_EQ(same.get(), before);
  EXPECT_FALSE(ConvertTo24Bit(nullptr));
}

}  // namespace
}  // namespace pixmuta::image
