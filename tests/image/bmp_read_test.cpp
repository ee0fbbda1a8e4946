#include <gtest/gtest.h>

#include "bmp_builder.h"
#include "image/bmp_file.h"
#include "image/messages.h"
#include "image/open_image.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

using ::pixmuta::testing::TempDir;
using testing::BuildBmp;
using testing::TestBmp;

TEST(ReadBmp, LoadsA24BitFileAsItIs) {
  TempDir dir;
  TestBmp bmp;
  bmp.width = 3;
  bmp.height = 2;
  bmp.rows = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}};
  const std::vector<std::uint8_t> file = BuildBmp(bmp);
  ImagePtr image = ReadBmp(dir.Write("a.bmp", file));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->bytes, file);
  EXPECT_FALSE(image->corePalette);
}

TEST(ReadBmp, KeepsBytesBeyondBfSizeOutOfTheImage) {
  TempDir dir;
  TestBmp bmp;
  bmp.rows = {{1, 2, 3}};
  std::vector<std::uint8_t> file = BuildBmp(bmp);
  // Taken before the four extra bytes are added, so it is the value that bfSize must keep.
  const std::uint32_t fileSize = static_cast<std::uint32_t>(file.size());
  file.insert(file.end(), {7, 7, 7, 7});
  ImagePtr image = ReadBmp(dir.Write("a.bmp", file));
  ASSERT_TRUE(image);
  EXPECT_EQ(ReadU32(*image, kBfSize), fileSize);
}

TEST(ReadBmp, WidensTheCoreHeader) {
  TempDir dir;
  TestBmp bmp;
  bmp.coreHeader = true;
  bmp.width = 2;
  bmp.height = 2;
  bmp.rows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
  const std::vector<std::uint8_t> file = BuildBmp(bmp);
  ImagePtr image = ReadBmp(dir.Write("core.bmp", file));
  ASSERT_TRUE(image);
  // The file has 26 + 2 * 8 = 42 bytes and the image 70. This has to hold before the rows are
  // compared, since that comparison reads the image from byte 54 to its end.
  ASSERT_EQ(image->size(), file.size() + 28);
  EXPECT_EQ(ReadU32(*image, kBfSize), file.size() + 28);
  EXPECT_EQ(ReadU32(*image, kBfOffBits), 26u + 28u);
  EXPECT_EQ(ReadU32(*image, kBiSize), 40u);
  EXPECT_EQ(ImageWidth(*image), 2);
  EXPECT_EQ(ImageHeight(*image), 2);
  EXPECT_EQ(ReadU16(*image, kBiPlanes), 1);
  EXPECT_EQ(ReadU16(*image, kBiBitCount), 24);
  for (std::size_t field = kBiCompression; field < kHeadersSize; field += 4) {
    EXPECT_EQ(ReadU32(*image, field), 0u) << "field at " << field;
  }
  EXPECT_TRUE(image->corePalette);
  // The pixel rows are the file's, moved 28 bytes on.
  EXPECT_TRUE(std::equal(file.begin() + 26, file.end(), image->bytes.begin() + 54));
}

// Read as a signed 16-bit number, 40000 would become -25536. At one bit per pixel the row takes
// 5000 bytes, already a multiple of four.
TEST(ReadBmp, ReadsCoreSizesAsUnsigned16Bits) {
  TempDir dir;
  TestBmp bmp;
  bmp.coreHeader = true;
  bmp.width = 40000;
  bmp.height = 1;
  bmp.bitCount = 1;
  bmp.palette = {{0, 0, 0}, {255, 255, 255}};
  bmp.rows = {std::vector<std::uint8_t>(5000, 0xFF)};
  ImagePtr image = ReadBmp(dir.Write("wide.bmp", BuildBmp(bmp)));
  ASSERT_TRUE(image);
  EXPECT_EQ(ImageWidth(*image), 40000);
}

// Uncompressed, 4 x 4 pixels at 8 bits would need 16 bytes of rows. The reader must not hold a
// compressed file to that length, or the user would get the wrong message.
TEST(ReadBmp, GivesACompressedFileToTheCompressionTest) {
  TempDir dir;
  TestBmp bmp;
  bmp.bitCount = 8;
  bmp.compression = 1;
  bmp.palette = {{0, 0, 0}};
  bmp.width = 4;
  bmp.height = 4;
  bmp.rows = {{0, 0}};  // a run-length code, much shorter than 4 rows
  BmpReadResult read = ReadBmpWithMessage(dir.Write("rle.bmp", BuildBmp(bmp)));
  ASSERT_TRUE(read.image);
  EXPECT_TRUE(IsCompressed(*read.image));
  // The image is moved into the call, so it has to be tested for compression before this line.
  EXPECT_FALSE(ConvertTo24Bit(std::move(read.image)));
}

TEST(ReadBmp, RaisesABfSizeThatStopsShortOfTheRows) {
  TempDir dir;
  TestBmp bmp;
  bmp.width = 1;
  bmp.height = 2;
  bmp.rows = {{1, 2, 3}, {4, 5, 6}};
  std::vector<std::uint8_t> file = BuildBmp(bmp);
  // A bfSize of 54 covers the headers alone, while the two 4-byte rows end at 62.
  testing::Patch32(file, 2, 54);
  ImagePtr image = ReadBmp(dir.Write("short.bmp", file));
  ASSERT_TRUE(image);
  EXPECT_EQ(ReadU32(*image, kBfSize), file.size());
}

TEST(ReadBmp, GivesNoneForAMissingFile) {
  TempDir dir;
  BmpReadResult read = ReadBmpWithMessage(dir / "missing.bmp");
  EXPECT_FALSE(read.image);
  EXPECT_STREQ(read.message, kCannotOpenMessage);
  EXPECT_FALSE(ReadBmp(dir / "missing.bmp"));
}

}  // namespace
}  // namespace pixmuta::image
