#include "image/image_buffer.h"

#include <gtest/gtest.h>

namespace pixmuta::image {
namespace {

TEST(NormaliseSelection, OrdersCornersAndTreatsFlatSelectionAsWholeImage) {
  struct Case {
    SelectionRect selection;
    PixelRange expected;
  } cases[] = {
      {{5, 7, 2, 3}, {2, 3, 5, 7}},
      {{2, 3, 5, 7}, {2, 3, 5, 7}},
      {{4, 1, 4, 9}, {0, 0, 9, 19}},
      {{1, 6, 8, 6}, {0, 0, 9, 19}},
      {{0, 0, 0, 0}, {0, 0, 9, 19}},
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
