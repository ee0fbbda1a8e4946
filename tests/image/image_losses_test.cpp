// What each reader tells it gave up on the way to 24 bits: alpha laid on black (PNG, and
// whatever the Windows Imaging Component reads), alpha dropped (a BMP's alpha bit field),
// samples of more than 8 bits reduced (16-bit PNG, PPM and PGM above maxval 255, BMP bit
// fields wider than 8). The same fixtures tell the same natively and under Wine.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp_builder.h"
#include "image/bmp_file.h"
#include "image/image_codecs.h"
#include "image/open_image.h"
#include "image/pnm_file.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileBytes;
using ::pixmuta::testing::TempDir;
using testing::BuildBmp;
using testing::TestBmp;

fs::path Fixture(const std::string& name) {
  return fs::path(PIXMUTA_SOURCE_DIR) / "tests" / "gui" / "files" / name;
}

void ExpectLosses(const ImageLosses& expected, const ImageLosses& actual) {
  EXPECT_EQ(expected.alphaOnBlack, actual.alphaOnBlack);
  EXPECT_EQ(expected.alphaDropped, actual.alphaDropped);
  EXPECT_EQ(expected.reducedFromBits, actual.reducedFromBits);
}

TEST(ImageLosses, EachPngTellsWhetherAlphaWasLaidOnBlackAndSixteenBitsReduced) {
  // palette-alpha.png has no tRNS (ImageMagick kept every colour opaque): nothing is lost.
  struct Case {
    const char* name;
    ImageLosses losses;
  };
  const Case cases[] = {
      {"rgb.png", {}},
      {"grey.png", {}},
      {"grey4.png", {}},
      {"palette.png", {}},
      {"palette4.png", {}},
      {"palette-alpha.png", {}},
      {"interlaced.png", {}},
      {"rgba.png", {true, false, 0}},
      {"grey-alpha.png", {true, false, 0}},
      {"rgb16.png", {false, false, 16}},
      {"grey16.png", {false, false, 16}},
      {"rgba16.png", {true, false, 16}},
      {"grey-alpha16.png", {true, false, 16}},
      {"plain.jpg", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> bytes = ReadFileBytes(Fixture(c.name));
    const std::optional<ReadFormat> format = ReadFormatOf(bytes.data(), bytes.size());
    ASSERT_TRUE(format);
    const DecodedImage decoded = DecodeImage(*format, bytes);
    ASSERT_TRUE(decoded.image) << decoded.problem;
    ExpectLosses(c.losses, decoded.losses);
  }
}

TEST(ImageLosses, AFailedDecodeTellsNoLoss) {
  const DecodedImage decoded = DecodeImage(ReadFormat::kPng, ReadFileBytes(Fixture("broken.png")));
  EXPECT_FALSE(decoded.image);
  ExpectLosses({}, decoded.losses);
}

// A 2 x 1 BMP of 32 bits with bit fields in a header of infoSize bytes (56 and more hold
// an alpha mask), its two pixels given as stored.
TestBmp Bmp32(std::vector<std::uint32_t> masks, std::uint32_t infoSize, std::uint32_t first,
              std::uint32_t second) {
  TestBmp bmp;
  bmp.width = 2;
  bmp.height = 1;
  bmp.bitCount = 32;
  bmp.compression = 3;
  bmp.masks = std::move(masks);
  bmp.infoSize = infoSize;
  std::vector<std::uint8_t> row;
  for (const std::uint32_t pixel : {first, second}) {
    for (int shift = 0; shift < 32; shift += 8) row.push_back(std::uint8_t(pixel >> shift));
  }
  bmp.rows = {row};
  return bmp;
}

TEST(ImageLosses, ABmpTellsADroppedAlphaFieldAndFieldsWiderThanEightBits) {
  const std::vector<std::uint32_t> argb = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  const std::vector<std::uint32_t> tenBits = {0x3FF00000, 0xFFC00, 0x3FF};
  struct Case {
    const char* what;
    TestBmp bmp;
    ImageLosses losses;
  };
  const Case cases[] = {
      {"24 bits",
       [] {
         TestBmp bmp;
         bmp.rows = {{1, 2, 3}};
         return bmp;
       }(),
       {}},
      {"an alpha mask, one pixel half transparent",
       Bmp32(argb, 108, 0xFF102030, 0x80102030),
       {false, true, 0}},
      {"an alpha mask, every pixel opaque", Bmp32(argb, 108, 0xFF102030, 0xFF405060), {}},
      {"an alpha mask in a V5 header", Bmp32(argb, 124, 0x00000000, 0xFFFFFFFF), {false, true, 0}},
      {"no alpha mask in a 40-byte header", Bmp32({0xFF0000, 0xFF00, 0xFF}, 40, 0x00102030, 0), {}},
      {"a zero alpha mask", Bmp32({0xFF0000, 0xFF00, 0xFF, 0}, 108, 0x00102030, 0), {}},
      {"10-bit fields", Bmp32(tenBits, 40, 0x3FFFFFFF, 0), {false, false, 10}},
  };
  const TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OpenedImage opened = OpenImageFile(dir.Write("image.bmp", BuildBmp(c.bmp)));
    ASSERT_TRUE(opened.image);
    ExpectLosses(c.losses, opened.losses);
  }
}

TEST(ImageLosses, PpmAndPgmAboveMaxval255TellTheBitsOfTheirSamples) {
  using namespace std::string_literals;
  struct Case {
    std::string file;
    int bits;
  } cases[] = {
      {"P5\n1 1\n255\n\x80"s, 0},
      {"P5\n1 1\n15\n\x08"s, 0},
      {"P5\n1 1\n256\n\x01\x00"s, 9},
      {"P2\n1 1\n1023\n512\n"s, 10},
      {"P6\n1 1\n65535\n\x12\x34\x56\x78\x9A\xBC"s, 16},
  };
  const TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.substr(0, 12));
    const OpenedImage opened = OpenImageFile(dir.Write("image.ppm", c.file));
    ASSERT_TRUE(opened.image);
    ExpectLosses({false, false, c.bits}, opened.losses);
  }
}

}  // namespace
}  // namespace pixmuta::image
