/*
 * Checks how BlockToCopy turns two inclusive corners, in whatever order they were dragged, into a
 * block inside the image. A selection one pixel wide or high stands for whole rows or columns.
 */
#include <gtest/gtest.h>

#include "ui/logic/copy_block.h"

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

}  // namespace
}  // namespace pixmuta::ui
