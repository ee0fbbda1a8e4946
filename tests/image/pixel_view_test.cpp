#include "image/pixel_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pixmuta::image {
namespace {

std::uint8_t Level(int x, int y, int channel) { return std::uint8_t(x * 29 + y * 7 + channel); }

// A 24-bit image whose rows start gap bytes after the headers, each pixel's bytes written
// where PixelOffset puts them.
ImagePtr PatternImage(int width, int height, std::uint32_t gap) {
  ImagePtr image = NewImage24(width, height);
  if (gap != 0) {
    image->bytes.insert(image->bytes.begin() + kHeadersSize, gap, 0xEE);
    WriteU32(*image, kBfOffBits, std::uint32_t(kHeadersSize) + gap);
    WriteU32(*image, kBfSize, std::uint32_t(image->size()));
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) image->data()[PixelOffset(*image, x, y) + c] = Level(x, y, c);
  return image;
}

struct Geometry {
  int width, height;
  std::uint32_t gap;  // bytes between the headers and the rows
  int stride;
};

const Geometry kGeometries[] = {
    {1, 1, 0, 4}, {3, 2, 0, 12}, {4, 5, 0, 12}, {5, 3, 6, 16}, {7, 1, 40, 24}, {2, 9, 1, 8},
};

TEST(ViewPixels, RowsRunTopDownOverTheStoredRows) {
  for (const Geometry& g : kGeometries) {
    SCOPED_TRACE(::testing::Message() << g.width << "x" << g.height << " gap " << g.gap);
    const ImagePtr image = PatternImage(g.width, g.height, g.gap);
    const PixelView view = ViewPixels(static_cast<const ImageBuffer&>(*image));
    EXPECT_EQ(view.Width(), g.width);
    EXPECT_EQ(view.Height(), g.height);
    EXPECT_EQ(view.Stride(), g.stride);
    EXPECT_EQ(view.StoredRows(), image->data() + kHeadersSize + g.gap);
    EXPECT_EQ(view.StoredSize(), std::size_t(g.stride) * std::size_t(g.height));
    // The top row is stored last, the bottom row first.
    EXPECT_EQ(view.Row(g.height - 1), view.StoredRows());
    EXPECT_EQ(view.Row(0), view.StoredRows() + std::size_t(g.height - 1) * std::size_t(g.stride));
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(view.Row(y)[3 * x + c], Level(x, y, c)) << x << "," << y << " byte " << c;
  }
}

TEST(ViewPixels, AMutableViewWritesTheImageAndPassesAsAConstOne) {
  for (const Geometry& g : kGeometries) {
    SCOPED_TRACE(::testing::Message() << g.width << "x" << g.height << " gap " << g.gap);
    const ImagePtr image = PatternImage(g.width, g.height, g.gap);
    const std::vector<std::uint8_t> before = image->bytes;
    const MutablePixelView rows = ViewPixels(*image);
    const PixelView read = rows;
    EXPECT_EQ(read.StoredRows(), rows.StoredRows());
    EXPECT_EQ(read.Width(), g.width);
    EXPECT_EQ(read.Height(), g.height);
    EXPECT_EQ(read.Stride(), g.stride);

    const int y = g.height / 2;
    const int x = g.width - 1;
    rows.Row(y)[3 * x + 1] = 0x5A;
    const int p = PixelOffset(*image, x, y) + 1;
    EXPECT_EQ(image->data()[p], 0x5A);
    EXPECT_EQ(read.Row(y)[3 * x + 1], 0x5A);
    // Nothing else moved.
    std::vector<std::uint8_t> expected = before;
    expected[std::size_t(p)] = 0x5A;
    EXPECT_EQ(image->bytes, expected);
  }
}

TEST(PixelView, SeesAnyBlockOfBottomUpRows) {
  // Three rows of 10 bytes, stored bottom row first; each byte tells its stored row.
  std::vector<std::uint8_t> block(30);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = std::uint8_t(i / 10);
  const MutablePixelView rows(block.data(), 3, 3, 10);
  EXPECT_EQ(rows.Row(0)[0], 2);
  EXPECT_EQ(rows.Row(1)[9], 1);
  EXPECT_EQ(rows.Row(2)[0], 0);
  EXPECT_EQ(rows.Row(0), block.data() + 20);
}

}  // namespace
}  // namespace pixmuta::image
