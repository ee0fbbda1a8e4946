// A PNG's header read without libpng, against what libpng wrote: the size and kind, and the
// bytes its image data inflates to, for every colour type and depth, plain and interlaced.
#ifndef _WIN32

#include "image/png_header.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/png_fixture.h"

namespace pixmuta::image {
namespace {

using cli::testing::MakePng;
using cli::testing::PngLayout;

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  return std::uint32_t(std::uint8_t(bytes[at])) << 24 |
         std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
         std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint8_t(bytes[at + 3]);
}

// What the file's IDAT chunks inflate to, counted.
std::uint64_t InflatedImageData(const std::string& png) {
  std::string data;
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t length = BigEndian(png, at);
    if (png.compare(at + 4, 4, "IDAT") == 0) data += png.substr(at + 8, length);
    at += 12 + std::size_t(length);
  }
  z_stream stream{};
  inflateInit(&stream);
  stream.next_in = reinterpret_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  std::uint64_t total = 0;
  int result = Z_OK;
  while (result == Z_OK) {
    Bytef out[4096];
    stream.next_out = out;
    stream.avail_out = sizeof out;
    result = inflate(&stream, Z_NO_FLUSH);
    total += sizeof out - stream.avail_out;
  }
  inflateEnd(&stream);
  EXPECT_EQ(Z_STREAM_END, result);
  return total;
}

TEST(PngHeader, TellsTheSizeKindAndImageDataOfWhatLibpngWrote) {
  struct Kind {
    int colourType, depth, samples;
  };
  const Kind kinds[] = {{PNG_COLOR_TYPE_GRAY, 1, 1},      {PNG_COLOR_TYPE_GRAY, 4, 1},
                        {PNG_COLOR_TYPE_GRAY, 16, 1},     {PNG_COLOR_TYPE_PALETTE, 2, 1},
                        {PNG_COLOR_TYPE_PALETTE, 8, 1},   {PNG_COLOR_TYPE_RGB, 8, 3},
                        {PNG_COLOR_TYPE_RGB, 16, 3},      {PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2},
                        {PNG_COLOR_TYPE_RGB_ALPHA, 16, 4}};
  const int sizes[][2] = {{1, 1}, {3, 2}, {1, 9}, {9, 1}, {13, 17}};
  for (const Kind& kind : kinds) {
    for (const auto& size : sizes) {
      for (const bool interlaced : {false, true}) {
        PngLayout layout{size[0], size[1], kind.colourType, kind.depth, interlaced};
        layout.samples.assign(std::size_t(size[0]) * size[1] * kind.samples, 1);
        if (kind.colourType == PNG_COLOR_TYPE_PALETTE) layout.palette = {1, 2, 3, 4, 5, 6};
        const std::string png = MakePng(layout);
        SCOPED_TRACE(std::to_string(kind.colourType) + "/" + std::to_string(kind.depth) + " " +
                     std::to_string(size[0]) + "x" + std::to_string(size[1]) +
                     (interlaced ? " interlaced" : ""));
        ASSERT_FALSE(png.empty());
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(png.data());
        const std::optional<PngHeader> header = ReadPngHeader(bytes, png.size());
        ASSERT_TRUE(header);
        EXPECT_EQ(std::uint32_t(size[0]), header->width);
        EXPECT_EQ(std::uint32_t(size[1]), header->height);
        EXPECT_EQ(kind.depth, header->bitDepth);
        EXPECT_EQ(kind.colourType, header->colourType);
        EXPECT_EQ(interlaced, header->interlaced);
        EXPECT_EQ(kind.samples * kind.depth, PngBitsPerPixel(*header));
        EXPECT_EQ(InflatedImageData(png), PngFilteredBytes(*header));
      }
    }
  }
}

TEST(PngHeader, IsNoneWithoutTheSignatureAndAWholeHeaderChunk) {
  const std::string png = MakePng({2, 2, PNG_COLOR_TYPE_GRAY, 8, false, {1, 2, 3, 4}});
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(png.data());
  EXPECT_TRUE(ReadPngHeader(bytes, kPngHeaderEnd));
  EXPECT_FALSE(ReadPngHeader(bytes, kPngHeaderEnd - 1));
  std::string other = png;
  other[12] = 'X';  // another chunk first
  EXPECT_FALSE(ReadPngHeader(reinterpret_cast<const std::uint8_t*>(other.data()), other.size()));
  other = png;
  other[0] = 'P';
  EXPECT_FALSE(ReadPngHeader(reinterpret_cast<const std::uint8_t*>(other.data()), other.size()));
  // A colour type that PNG does not have has no bits and no image data.
  PngHeader odd = *ReadPngHeader(bytes, png.size());
  odd.colourType = 5;
  EXPECT_EQ(0, PngBitsPerPixel(odd));
  EXPECT_EQ(0u, PngFilteredBytes(odd));
  // Sides too large for the product to fit are the most there is.
  odd.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
  odd.bitDepth = 16;
  odd.width = odd.height = 0xFFFFFFFF;
  EXPECT_EQ(UINT64_MAX, PngFilteredBytes(odd));
}

}  // namespace
}  // namespace pixmuta::image

#endif
