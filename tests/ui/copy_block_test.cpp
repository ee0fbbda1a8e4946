#include <gtest/gtest.h>

#include "ui/logic/copy_block.h"

#include "filter/test_image.h"
#include "image/image_buffer.h"

namespace pixmuta::ui {
namespace {

TEST(CopyBlock, TakesTheSelectedPixelsOfA40By30Image) {
  struct Case {
    const char* what;
    image::SelectionRect selection;
    CopyBlock block;
  };
  // Corners (2,3) and (5,7) give a width of 5 - 2 + 1 = 4 and a height of 5. storedRow is the
  // number of rows below the block: 30 - 3 - 5 = 22.
  const Case cases[] = {
      {"dragged right and down", {2, 3, 5, 7}, {2, 3, 4, 5, 22}},
      {"dragged left and up", {5, 7, 2, 3}, {2, 3, 4, 5, 22}},
      {"dragged left and down", {5, 3, 2, 7}, {2, 3, 4, 5, 22}},
      {"one pixel wide: the full width of the rows", {4, 1, 4, 9}, {0, 1, 40, 9, 20}},
      {"one pixel high: the full height of the columns", {2, 5, 9, 5}, {2, 0, 8, 30, 0}},
      {"no selection", {0, 0, 0, 0}, {0, 0, 40, 30, 0}},
      {"the whole image", {0, 0, 39, 29}, {0, 0, 40, 30, 0}},
      {"the bottom right corner", {39, 29, 38, 28}, {38, 28, 2, 2, 0}},
      {"the top left corner", {0, 0, 1, 1}, {0, 0, 2, 2, 28}},
      {"corners outside the image are kept inside", {-5, 2, 50, 40}, {0, 2, 40, 28, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CopyBlock block = BlockToCopy(c.selection, 40, 30);
    EXPECT_EQ(block.x, c.block.x);
    EXPECT_EQ(block.y, c.block.y);
    EXPECT_EQ(block.w, c.block.w);
    EXPECT_EQ(block.h, c.block.h);
    EXPECT_EQ(block.storedRow, c.block.storedRow);
  }
}

using filter::testing::MakeImage;
using filter::testing::PixelAt;
using filter::testing::Rgb;

Rgb Colour(int x, int y) {
  return Rgb{std::uint8_t(x * 6), std::uint8_t(y * 8), std::uint8_t(x + y)};
}

TEST(CopyOfBlock, HoldsTheBlocksPixels) {
  const image::ImagePtr image = MakeImage(40, 30, Colour);
  const CopyBlock blocks[] = {
      BlockToCopy({2, 3, 5, 7}, 40, 30),
      BlockToCopy({39, 29, 38, 28}, 40, 30),
      BlockToCopy({0, 0, 0, 0}, 40, 30),
      BlockToCopy({4, 1, 4, 9}, 40, 30),   // 40 wide: rows of no padding on either side
      BlockToCopy({1, 0, 2, 29}, 40, 30),  // 2 wide: its rows padded to 8 bytes
  };
  for (const CopyBlock& block : blocks) {
    SCOPED_TRACE(::testing::Message()
                 << block.x << "," << block.y << " " << block.w << "x" << block.h);
    const image::ImagePtr copy = CopyOfBlock(*image, block);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(image::ImageWidth(*copy), block.w);
    ASSERT_EQ(image::ImageHeight(*copy), block.h);
    for (int y = 0; y < block.h; ++y)
      for (int x = 0; x < block.w; ++x)
        ASSERT_EQ(PixelAt(*copy, x, y), Colour(block.x + x, block.y + y)) << x << "," << y;
  }
}

TEST(CopyOfBlock, NothingForABlockOutsideTheImage) {
  const image::ImagePtr image = MakeImage(40, 30, Colour);
  const CopyBlock outside[] = {
      {0, 0, 0, 5, 25}, {0, 0, 5, 0, 30}, {36, 0, 5, 5, 25}, {0, 26, 5, 5, 0}, {-1, 0, 5, 5, 25},
  };
  for (const CopyBlock& block : outside) EXPECT_EQ(CopyOfBlock(*image, block), nullptr);
}

}  // namespace
}  // namespace pixmuta::ui
