/*
 * Checks the basic operations on an image held in memory as the bytes of one BMP file: stride,
 * header access, pixel addressing, copying, allocation, release and tidying of selections. Most
 * cases describe a bitmap in a TestBmp, turn it into file bytes with BuildBmp and wrap them with
 * BufferOf, so the functions read a complete header. The allocation, release and selection cases
 * need no such bitmap.
 */
#include "image/image_buffer.h"

#include <gtest/gtest.h>

#include <utility>

#include "bmp_builder.h"

namespace pixmuta::image {
namespace {

using testing::BuildBmp;
using testing::TestBmp;

ImageBuffer BufferOf(std::vector<std::uint8_t> bytes) {
  ImageBuffer image;
  image.bytes = std::move(bytes);
  return image;
}

// Stride is the row's bits rounded up to whole 4-byte units: 5 pixels of 24 bits take 15 bytes,
// giving 16, and 33 pixels of 1 bit take 5 bytes, giving 8.
TEST(ImageStride, RoundsRowsUpToFourBytesAtEveryBitCount) {
  struct Case {
    std::int32_t width;
    std::uint16_t bits;
    int stride;
  } cases[] = {
      {1, 24, 4}, {3, 24, 12}, {4, 24, 12}, {5, 24, 16}, {33, 1, 8}, {32, 1, 4},
      {5, 8, 8},  {4, 8, 4},   {9, 4, 8},   {3, 16, 8},  {2, 32, 8},
  };
  for (const Case& c : cases) {
    TestBmp bmp;
    bmp.width = c.width;
    bmp.bitCount = c.bits;
    ImageBuffer image = BufferOf(BuildBmp(bmp));
    EXPECT_EQ(ImageStride(image), c.stride) << c.width << " pixels at " << c.bits << " bits";
  }
}

TEST(ImageAccessors, ReadTheInformationHeader) {
  TestBmp bmp;
  bmp.width = 7;
  bmp.height = -3;
  bmp.compression = 1;
  ImageBuffer image = BufferOf(BuildBmp(bmp));
  EXPECT_EQ(ImageWidth(image), 7);
  EXPECT_EQ(ImageHeight(image), -3);
  EXPECT_TRUE(IsCompressed(image));
  bmp.compression = 0;
  EXPECT_FALSE(IsCompressed(BufferOf(BuildBmp(bmp))));
  // Bit fields are masks of uncompressed 16- and 32-bit pixels, at other depths unknown.
  bmp.compression = 3;
  for (const auto& [bits, compressed] :
       {std::pair{16, false}, {32, false}, {24, true}, {8, true}}) {
    bmp.bitCount = static_cast<std::uint16_t>(bits);
    EXPECT_EQ(IsCompressed(BufferOf(BuildBmp(bmp))), compressed) << bits;
  }
}

TEST(PixelOffset, TopLeftPixelLiesInTheLastStoredRow) {
  TestBmp bmp;
  bmp.width = 2;
  bmp.height = 2;
  bmp.rows = {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};
  ImageBuffer image = BufferOf(BuildBmp(bmp));
  ASSERT_EQ(ReadU32(image, kBfOffBits), 54u);
  // Two pixels take 6 bytes, padded to a stride of 8. The bottom row is stored first, so y 0
  // starts at 54 + 8 = 62 and y 1 at 54; a step in x adds 3.
  EXPECT_EQ(PixelOffset(image, 0, 0), 62);
  EXPECT_EQ(PixelOffset(image, 1, 0), 65);
  EXPECT_EQ(PixelOffset(image, 0, 1), 54);
  EXPECT_EQ(PixelOffset(image, 1, 1), 57);
}

TEST(DuplicateImage, CopiesExactlyBfSizeBytesPaddingIncluded) {
  TestBmp bmp;
  bmp.width = 1;
  bmp.height = 2;
  bmp.rows = {{1, 2, 3}, {4, 5, 6}};
  std::vector<std::uint8_t> bytes = BuildBmp(bmp);
  const std::vector<std::uint8_t> file = bytes;
  bytes.insert(bytes.end(), {9, 9, 9});  // beyond bfSize: not part of the image
  ImageBuffer image = BufferOf(bytes);
  image.corePalette = true;

  ImagePtr copy = DuplicateImage(image);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->bytes, file);
  EXPECT_TRUE(copy->corePalette);
  EXPECT_EQ(image.bytes, bytes);
}

TEST(DuplicateImage, RefusesABlockShorterThanItsBfSize) {
  TestBmp bmp;
  bmp.rows = {{1, 2, 3}};
  std::vector<std::uint8_t> bytes = BuildBmp(bmp);
  bytes.pop_back();
  EXPECT_FALSE(DuplicateImage(BufferOf(bytes)));
}

TEST(FreeImage, ReleasesTheBlockAndAcceptsNone) {
  ImagePtr image = NewImage(64);
  ASSERT_TRUE(image);
  FreeImage(image);
  EXPECT_FALSE(image);
  // The first call has reset the pointer, so this one is handed a null image and must leave it
  // null.
  FreeImage(image);
  EXPECT_FALSE(image);
}

TEST(NewImage, RefusesBlocksBeyondTheLargestImage) {
  ImagePtr small = NewImage(10);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->bytes, std::vector<std::uint8_t>(10, 0));
  EXPECT_FALSE(NewImage(kMaxImageBytes + 1));
}

// Ranges include both corners, so the whole 10 x 20 image is 0,0 to 9,19. Being flat in one
// direction is enough: 4,1 to 4,9 has no width.
TEST(NormaliseSelection, OrdersCornersAndTreatsFlatSelectionAsWholeImage) {
  struct Case {
    SelectionRect selection;
    PixelRange expected;
  } cases[] = {
      {{5, 7, 2, 3}, {2, 3, 5, 7}},  {{2, 3, 5, 7}, {2, 3, 5, 7}},  {{4, 1, 4, 9}, {0, 0, 9, 19}},
      {{1, 6, 8, 6}, {0, 0, 9, 19}}, {{0, 0, 0, 0}, {0, 0, 9, 19}},
  };
  for (const Case& c : cases) {
    PixelRange r = NormaliseSelection(c.selection, 10, 20);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
}

}  // namespace
}  // namespace pixmuta::image
