// What an image file's header claims, read before the image: its sides, and for PNG and
// JPEG what the decoder must hold of the whole picture.
#include "image/claimed_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;

std::string Le16(unsigned v) { return {char(v & 0xFF), char(v >> 8 & 0xFF)}; }
std::string Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
std::string Be16(unsigned v) { return {char(v >> 8 & 0xFF), char(v & 0xFF)}; }
std::string Be32(std::uint32_t v) { return Be16(v >> 16) + Be16(v & 0xFFFF); }

// A BMP's two headers with the given information-header size and sides (nothing after).
std::string BmpHeader(std::uint32_t headerSize, std::int32_t width, std::int32_t height) {
  std::string sides = headerSize == 12 ? Le16(unsigned(width)) + Le16(unsigned(height))
                                       : Le32(std::uint32_t(width)) + Le32(std::uint32_t(height));
  return "BM" + Le32(1000) + Le32(0) + Le32(54) + Le32(headerSize) + sides + Le16(1) + Le16(24) +
         std::string(24, '\0');
}

std::string PngHeader(std::uint32_t width, std::uint32_t height, int interlace) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(width) + Be32(height) +
         std::string{char(8), char(2), 0, 0, char(interlace)} + Be32(0);
}

// A segment: its marker, length and data.
std::string Segment(unsigned marker, const std::string& data) {
  return std::string{char(0xFF), char(marker)} + Be16(unsigned(data.size() + 2)) + data;
}

// A frame header of the given sides whose components have the sampling factors given (one
// byte each, horizontal in the high half).
std::string Frame(unsigned marker, unsigned width, unsigned height,
                  const std::vector<unsigned>& sampling) {
  std::string data = std::string{char(8)} + Be16(height) + Be16(width) + char(sampling.size());
  for (std::size_t c = 0; c < sampling.size(); ++c) {
    data += std::string{char(c + 1), char(sampling[c]), 0};
  }
  return Segment(marker, data);
}

std::string Scan(unsigned components) {
  std::string data{char(components)};
  for (unsigned c = 0; c < components; ++c) data += std::string{char(c + 1), 0};
  return Segment(0xDA, data + std::string{0, 63, 0}) + std::string(10, '\x12');
}

std::string Le24(std::uint32_t v) { return Le16(v & 0xFFFF) + char(v >> 16 & 0xFF); }

// A GIF of no palette whose screen and first frame have the sides given.
std::string GifHeader(unsigned width, unsigned height) {
  return "GIF89a" + Le16(width) + Le16(height) + std::string{0, 0, 0} + "," + Le16(0) + Le16(0) +
         Le16(width) + Le16(height) + std::string{0, 2};
}

// A WebP's RIFF header and its first chunk's header, then the chunk's data.
std::string Webp(const char* chunk, const std::string& data) {
  return "RIFF" + Le32(std::uint32_t(12 + data.size())) + "WEBP" + chunk +
         Le32(std::uint32_t(data.size())) + data + std::string(16, '\0');
}
// A lossy frame's tag, start code and 14-bit sides (the top two bits the scale).
std::string Vp8(unsigned width, unsigned height) {
  return std::string{0x10, 0x02, 0, char(0x9D), 0x01, 0x2A} + Le16(width | 0x4000) +
         Le16(height | 0x8000);
}
std::string Vp8l(std::uint32_t width, std::uint32_t height) {
  return char(0x2F) + Le32((width - 1) | (height - 1) << 14 | 1u << 28);
}
std::string Vp8x(std::uint32_t width, std::uint32_t height) {
  return std::string{0x10, 0, 0, 0} + Le24(width - 1) + Le24(height - 1);
}

// A classic TIFF's header and a directory of its width and height, each of the type given
// (3 SHORT, 4 LONG), in the byte order given.
std::string TiffHeader(bool big, unsigned widthType, std::uint32_t width, unsigned heightType,
                       std::uint32_t height) {
  const auto u16 = [big](unsigned v) { return big ? Be16(v) : Le16(v); };
  const auto u32 = [big](std::uint32_t v) { return big ? Be32(v) : Le32(v); };
  const auto entry = [&](unsigned tag, unsigned type, std::uint32_t value) {
    return u16(tag) + u16(type) + u32(1) + (type == 3 ? u16(value) + u16(0) : u32(value));
  };
  return std::string(big ? "MM" : "II") + u16(42) + u32(8) + u16(3) + entry(256, widthType, width) +
         entry(257, heightType, height) + entry(259, 3, 1) + u32(0);
}

const std::string kSoi("\xFF\xD8", 2);
const std::string kApp0 = Segment(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14));

struct Case {
  const char* what;
  std::string bytes;
  std::optional<ClaimedImage> expected;
};

ClaimedImage Claim(ClaimedImage::Format format, std::uint64_t width, std::uint64_t height) {
  ClaimedImage claim;
  claim.format = format;
  claim.width = width;
  claim.height = height;
  return claim;
}

ClaimedImage Interlaced(ClaimedImage claim) {
  claim.interlaced = true;
  return claim;
}

ClaimedImage Coefficients(ClaimedImage claim, std::uint64_t samples, bool whole) {
  claim.componentSamples = samples;
  claim.wholeCoefficients = whole;
  return claim;
}

using Format = ClaimedImage::Format;
// 100 x 50 in 16 x 16 MCUs (luma 2 x 2, chroma 1 x 1): 7 x 4 MCUs, luma 112 x 64 samples,
// each chroma 56 x 32.
constexpr std::uint64_t k420Samples = 112 * 64 + 2 * 56 * 32;
const std::vector<unsigned> k420 = {0x22, 0x11, 0x11};

TEST(ClaimedSize, TheHeaderTellsTheSidesAndTheDecodersWholePictureNeeds) {
  const Case cases[] = {
      {"bmp", BmpHeader(40, 300, 200), Claim(Format::kBmp, 300, 200)},
      {"bmp top-down", BmpHeader(40, 300, -200), Claim(Format::kBmp, 300, 200)},
      {"bmp core header", BmpHeader(12, 640, 480), Claim(Format::kBmp, 640, 480)},
      {"bmp v5 header", BmpHeader(124, 7, 9) + std::string(84, '\0'), Claim(Format::kBmp, 7, 9)},
      {"ppm", "P6\n23000 17\n255\n", Claim(Format::kPnm, 23000, 17)},
      {"pgm with comments", "P2\n# made by hand\n4 # four\n3\n255\n1 2 3",
       Claim(Format::kPnm, 4, 3)},
      {"ppm with a long comment", "P3\n#" + std::string(5000, 'x') + "\n2 2 255 ",
       Claim(Format::kPnm, 2, 2)},
      {"png", PngHeader(23000, 23000, 0), Claim(Format::kPng, 23000, 23000)},
      {"png interlaced", PngHeader(640, 480, 1), Interlaced(Claim(Format::kPng, 640, 480))},
      {"jpeg baseline", kSoi + kApp0 + Frame(0xC0, 100, 50, k420) + Scan(3),
       Coefficients(Claim(Format::kJpeg, 100, 50), k420Samples, false)},
      {"jpeg progressive", kSoi + kApp0 + Frame(0xC2, 100, 50, k420) + Scan(1),
       Coefficients(Claim(Format::kJpeg, 100, 50), k420Samples, true)},
      {"jpeg a component a scan", kSoi + Frame(0xC0, 100, 50, k420) + Scan(1),
       Coefficients(Claim(Format::kJpeg, 100, 50), k420Samples, true)},
      {"jpeg grey, fill bytes", kSoi + "\xFF\xFF" + Frame(0xC1, 9, 9, {0x11}) + Scan(1),
       Coefficients(Claim(Format::kJpeg, 9, 9), 16 * 16, false)},
      // The decoder passes over stray bytes before a marker, and so does the claim.
      {"jpeg with bytes between segments",
       kSoi + kApp0 + "xx" + Frame(0xC0, 100, 50, k420) + std::string("\x00\xFF", 2) + Scan(3),
       Coefficients(Claim(Format::kJpeg, 100, 50), k420Samples, false)},
      // A segment's length below 2 skips nothing, and 0xFF 0x00 is no marker.
      {"jpeg with a segment of length 0 and a stuffed zero",
       kSoi + std::string("\xFF\xE0\x00\x00\xFF\x00", 6) + Frame(0xC0, 100, 50, k420) + Scan(3),
       Coefficients(Claim(Format::kJpeg, 100, 50), k420Samples, false)},
      {"jpeg arithmetic progressive", kSoi + Frame(0xCA, 8, 8, {0x11, 0x11}) + Scan(2),
       Coefficients(Claim(Format::kJpeg, 8, 8), 2 * 64, true)},
      {"jpeg after big segments",
       kSoi + Segment(0xE1, std::string(65000, 'e')) + Segment(0xFE, std::string(65000, 'c')) +
           Frame(0xC0, 26000, 26000, {0x11, 0x11, 0x11}) + Scan(3),
       Coefficients(Claim(Format::kJpeg, 26000, 26000), 3 * 26000ull * 26000ull, false)},
      {"gif", GifHeader(26000, 300), Claim(Format::kGif, 26000, 300)},
      {"gif frame after a palette and extensions",
       "GIF89a" + Le16(40) + Le16(30) + std::string{char(0x81), 0, 0} + std::string(12, 'p') +
           "!\xF9" + std::string{4, 1, 0, 0, 2, 0} + "!\xFE" +
           std::string{3, 'a', 'b', 'c', 2, 'd', 'e', 0} + "," + Le16(0) + Le16(0) + Le16(7) +
           Le16(5) + std::string{0, 2},
       Claim(Format::kGif, 7, 5)},
      {"tiff little-endian", TiffHeader(false, 3, 640, 4, 480), Claim(Format::kTiff, 640, 480)},
      {"tiff big-endian", TiffHeader(true, 4, 70000, 3, 9), Claim(Format::kTiff, 70000, 9)},
      {"webp lossy", Webp("VP8 ", Vp8(16383, 200)), Claim(Format::kWebp, 16383, 200)},
      {"webp lossless", Webp("VP8L", Vp8l(16383, 7)), Claim(Format::kWebp, 16383, 7)},
      {"webp extended", Webp("VP8X", Vp8x(16777216, 3)), Claim(Format::kWebp, 16777216, 3)},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileText(dir / "file", c.bytes);
    const std::optional<ClaimedImage> claim = ReadClaimedImage(dir / "file");
    ASSERT_TRUE(claim.has_value());
    EXPECT_EQ(claim->format, c.expected->format);
    EXPECT_EQ(claim->width, c.expected->width);
    EXPECT_EQ(claim->height, c.expected->height);
    EXPECT_EQ(claim->fileBytes, c.bytes.size());
    EXPECT_EQ(claim->interlaced, c.expected->interlaced);
    EXPECT_EQ(claim->wholeCoefficients, c.expected->wholeCoefficients);
    EXPECT_EQ(claim->componentSamples, c.expected->componentSamples);
  }
}

TEST(ClaimedSize, AHeaderThatTellsNoSizeClaimsNothing) {
  const std::string frame = Frame(0xC0, 100, 50, k420);
  const Case cases[] = {
      {"empty", "", std::nullopt},
      {"text", "hello, world\n", std::nullopt},
      {"bmp cut short", BmpHeader(40, 300, 200).substr(0, 20), std::nullopt},
      {"bmp of no width", BmpHeader(40, 0, 200), std::nullopt},
      {"bmp of no height", BmpHeader(40, 5, 0), std::nullopt},
      {"bmp of negative width", BmpHeader(40, -5, 10), std::nullopt},
      {"ppm cut short", "P6\n23000", std::nullopt},
      {"ppm of bad text", "P6\nwide 2\n255\n", std::nullopt},
      {"ppm header longer than any", "P6\n#" + std::string(100000, 'x') + "\n2 2 255\n",
       std::nullopt},
      {"pbm", "P4\n8 8\n", std::nullopt},
      {"png cut short", PngHeader(10, 10, 0).substr(0, 20), std::nullopt},
      {"png of no width", PngHeader(0, 10, 0), std::nullopt},
      {"png whose first chunk is not IHDR",
       std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IDAT" + std::string(17, '\0'),
       std::nullopt},
      {"jpeg cut in its frame", kSoi + frame.substr(0, 8), std::nullopt},
      {"jpeg cut before its scan", kSoi + frame, std::nullopt},
      {"jpeg whose height comes later", kSoi + Frame(0xC0, 100, 0, k420) + Scan(3), std::nullopt},
      {"jpeg that ends without a frame", kSoi + kApp0 + "\xFF\xD9", std::nullopt},
      {"jpeg with a scan before its frame", kSoi + Scan(1) + frame, std::nullopt},
      {"jpeg with two frames", kSoi + frame + frame + Scan(3), std::nullopt},
      {"jpeg frame of length 1", kSoi + "\xFF\xC0" + Be16(1) + frame + Scan(3), std::nullopt},
      {"gif cut short", GifHeader(10, 10).substr(0, 8), std::nullopt},
      {"gif cut in its extension",
       "GIF89a" + Le16(4) + Le16(4) + std::string{0, 0, 0} + "!\xFE\x05" + "ab", std::nullopt},
      {"tiff of no height", TiffHeader(false, 3, 640, 3, 0), std::nullopt},
      {"tiff whose directory is past its end", std::string("II*\0", 4) + Le32(4000), std::nullopt},
      {"gif of no height", GifHeader(10, 0), std::nullopt},
      {"webp lossy without its start code", Webp("VP8 ", std::string(10, '\x01')), std::nullopt},
      {"webp lossless without its signature", Webp("VP8L", std::string(5, '\x01')), std::nullopt},
      {"webp of another first chunk", Webp("ALPH", std::string(10, '\x01')), std::nullopt},
      {"webp cut short", Webp("VP8 ", Vp8(10, 10)).substr(0, 26), std::nullopt},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileText(dir / "file", c.bytes);
    EXPECT_FALSE(ReadClaimedImage(dir / "file").has_value());
  }
  EXPECT_FALSE(ReadClaimedImage(dir / "missing").has_value());
  EXPECT_FALSE(ReadClaimedImage(dir.path()).has_value());  // a folder
}

}  // namespace
}  // namespace pixmuta::image
