// Images whose headers claim more pixels than their files can hold, through the Windows
// Imaging Component: refused before the image is allocated, with the reason the native
// readers give; a claim the file can hold still goes to WIC.
#ifdef _WIN32

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "byte_builder.h"
#include "image/messages.h"
#include "image/open_image.h"
#include "image/wic_com.h"
#include "image/wic_decode.h"
#include "image_probe.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::TempDir;
using testing::ByteBuilder;
using testing::PixelAt;
using testing::Rgb;

// A little-endian TIFF of one strip of grey samples, uncompressed, which begins right after
// its one directory; stripBytes of it are in the file.
std::vector<std::uint8_t> GreyTiff(std::uint32_t width, std::uint32_t height, unsigned bits,
                                   std::size_t stripBytes) {
  struct Entry {
    unsigned tag, type;
    std::uint32_t value;
  };
  const std::uint32_t claimed = std::uint32_t((std::uint64_t(width) * bits + 7) / 8 * height);
  const Entry entries[] = {
      {256, 4, width}, {257, 4, height}, {258, 3, bits},   {259, 3, 1},       {262, 3, 1},
      {273, 4, 0},     {277, 3, 1},      {278, 4, height}, {279, 4, claimed},
  };
  const std::uint32_t count = sizeof entries / sizeof entries[0];
  const std::uint32_t stripAt = 8 + 2 + 12 * count + 4;
  ByteBuilder tiff;
  tiff.Text("II").U16(42).U32(8).U16(count);
  for (const Entry& e : entries) {
    tiff.U16(e.tag).U16(e.type).U32(1);
    if (e.tag == 273) {
      tiff.U32(stripAt);
    } else if (e.type == 3) {
      tiff.U16(e.value).U16(0);
    } else {
      tiff.U32(e.value);
    }
  }
  tiff.U32(0);
  for (std::size_t i = 0; i < stripBytes; ++i) tiff.U8(static_cast<unsigned>(i * 16));
  return tiff.bytes();
}

std::uint32_t Crc(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < to; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// The signature and a whole IHDR of an 8-bit RGBA image, then a few bytes of image data.
std::vector<std::uint8_t> RgbaPngHeader(std::uint32_t width, std::uint32_t height) {
  ByteBuilder png;
  png.U8(0x89).Text("PNG\r\n").U8(0x1A).Text("\n").Fill(3, 0).U8(13).Text("IHDR");
  png.Fill(8, 0).U8(8).U8(6).Fill(3, 0).Fill(4, 0);  // depth 8, RGBA; the CRC follows
  png.Fill(3, 0).U8(2).Text("IDAT").U8(0x78).U8(0x9C).Fill(4, 0);
  std::vector<std::uint8_t> bytes = png.bytes();
  PutBigEndian(bytes, 16, width);
  PutBigEndian(bytes, 20, height);
  PutBigEndian(bytes, 29, Crc(bytes, 12, 29));
  return bytes;
}

struct Claim {
  const char* what;
  std::vector<std::uint8_t> bytes;
  const char* format;
  const char* reason;  // nullptr: WIC's own, for a claim that the file can hold
};

std::vector<Claim> Claims() {
  return {
      {"a 138-byte TIFF of 26000 x 26000 grey", GreyTiff(26000, 26000, 8, 16), "TIFF",
       "the file is too short for a 26000 x 26000 image"},
      {"a TIFF of 26000 x 26000 at 1 bit", GreyTiff(26000, 26000, 1, 16), "TIFF",
       "the file is too short for a 26000 x 26000 image"},
      {"a PNG header of 26000 x 26000 RGBA", RgbaPngHeader(26000, 26000), "PNG",
       "the file is too short for a 26000 x 26000 image"},
      {"a PNG header of 3000 x 1000 RGBA, more than 1100 times its file", RgbaPngHeader(3000, 1000),
       "PNG", "the file is too short for a 3000 x 1000 image"},
      {"a TIFF of 2000 x 2000 at 1 bit, within what its file may hold, but cut short",
       GreyTiff(2000, 2000, 1, 16), "TIFF", nullptr},
  };
}

void ExpectRefused(const WicDecoded& decoded, const Claim& claim) {
  EXPECT_FALSE(decoded.image);
  EXPECT_STREQ(kCannotOpenMessage, decoded.message);
  EXPECT_STREQ(claim.format, decoded.format);
  if (claim.reason != nullptr) {
    EXPECT_EQ(claim.reason, decoded.reason);
  } else {
    EXPECT_EQ(WicErrorText(decoded.error), decoded.reason);
  }
}

TEST(WicClaims, AClaimTheFileCannotHoldIsRefusedWithTheNativeReason) {
  TempDir dir;
  for (const Claim& claim : Claims()) {
    SCOPED_TRACE(claim.what);
    ExpectRefused(DecodeWicBytes(claim.bytes.data(), claim.bytes.size()), claim);
    const fs::path file = dir / (std::string("claim.") + (claim.format[0] == 'P' ? "png" : "tif"));
    ::pixmuta::testing::WriteFileText(file, std::string(claim.bytes.begin(), claim.bytes.end()));
    ExpectRefused(DecodeWicFile(file), claim);
    const OpenedImage opened = OpenImageFile(file);
    EXPECT_FALSE(opened.image);
    const std::string why =
        claim.reason != nullptr ? claim.reason : WicErrorText(DecodeWicFile(file).error);
    EXPECT_EQ(std::string("the ") + claim.format + " cannot be read: " + why, opened.problem);
  }
}

TEST(WicClaims, AnImageTheFileHoldsIsRead) {
  const std::vector<std::uint8_t> tiff = GreyTiff(4, 4, 8, 16);
  const WicDecoded decoded = DecodeWicBytes(tiff.data(), tiff.size());
  ASSERT_TRUE(decoded.image) << decoded.reason;
  EXPECT_EQ(4, ImageWidth(*decoded.image));
  EXPECT_EQ((Rgb{0x50, 0x50, 0x50}), PixelAt(*decoded.image, 1, 1));
  EXPECT_EQ((Rgb{0xF0, 0xF0, 0xF0}), PixelAt(*decoded.image, 3, 3));
}

}  // namespace
}  // namespace pixmuta::image

#endif
