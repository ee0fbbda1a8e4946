/*
 * Checks which image pixels VisibleImagePixels reports for a scrolled view and where ClientBoxOf
 * places a range of image pixels in the client area. The expected visible range comes from
 * ShownPixels, which walks every pixel of an axis instead of using a closed formula. From 100 %
 * upwards the two must agree exactly; below that the reported range may be somewhat wider but must
 * not miss a shown pixel. ClientBoxOf is checked against ToView at 100 % and above.
 */
#include "ui/logic/preview_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "view_test_support.h"

namespace pixmuta::ui {
namespace {

using view_test::OpenView;
using view_test::PercentOf;

// The image pixels of one axis that own at least one view pixel inside the client area,
// counted from the zoomed size directly: pixel i owns the view pixels from i*z/100 up to
// (i+1)*z/100, truncated.
struct Shown {
  int first = -1, last = -1;
};
// Below 100 % many pixels own no view pixel, because both bounds truncate to the same value. At 10
// %, pixels 0..8 have from = to = 0 and are skipped, and pixel 9 is the first to own one. If
// nothing is shown, both ends stay -1.
Shown ShownPixels(int imageSize, int zoomedSize, int pos, int clientSize, int z) {
  Shown shown;
  const int visibleEnd = std::min(zoomedSize, pos + clientSize);
  for (int i = 0; i < imageSize; ++i) {
    const std::int64_t from = std::int64_t(i) * z / 100;
    const std::int64_t to = std::int64_t(i + 1) * z / 100;
    if (to <= from || to <= pos || from >= visibleEnd) continue;
    if (shown.first < 0) shown.first = i;
    shown.last = i;
  }
  return shown;
}

TEST(VisibleImagePixels, CoversEveryShownPixelAndAt100AndAboveNoOther) {
  struct Case {
    int imageW, imageH, clientW, clientH, zoomIndex, hPos, vPos;
  } cases[] = {
      {640, 480, 300, 200, 4, 0, 0},     {640, 480, 300, 200, 4, 340, 280},
      {640, 480, 300, 200, 5, 17, 33},   {640, 480, 300, 200, 12, 5000, 700},
      {640, 480, 300, 200, 6, 1, 1},     {640, 480, 800, 900, 4, 0, 0},
      {640, 480, 300, 200, 2, 20, 40},   {640, 480, 300, 200, 3, 99, 77},
      {640, 480, 300, 200, 0, 0, 0},     {7, 5, 300, 200, 9, 0, 0},
      {3000, 2000, 1024, 700, 1, 13, 9},
  };
  for (const Case& c : cases) {
    ViewGeometry view = OpenView(c.imageW, c.imageH, c.clientW, c.clientH, c.zoomIndex);
    view.hPos = c.hPos;
    view.vPos = c.vPos;
    // Brings positions the image cannot scroll to back into range. The 3000 x 2000 image at 25 %
    // is 750 x 500 and fits its client area, so 13, 9 becomes 0, 0.
    ClampScroll(view);
    const int z = PercentOf(view);
    SCOPED_TRACE(testing::Message() << c.imageW << "x" << c.imageH << " at " << z << "% from "
                                    << view.hPos << "," << view.vPos);
    const auto range = VisibleImagePixels(view);
    // Must stop the test here, since the range is dereferenced below.
    ASSERT_TRUE(range.has_value());
    const Shown columns = ShownPixels(c.imageW, view.zoomedW, view.hPos, c.clientW, z);
    const Shown rows = ShownPixels(c.imageH, view.zoomedH, view.vPos, c.clientH, z);
    EXPECT_LE(range->left, columns.first);
    EXPECT_GE(range->right, columns.last);
    EXPECT_LE(range->top, rows.first);
    EXPECT_GE(range->bottom, rows.last);
    EXPECT_GE(range->left, 0);
    EXPECT_GE(range->top, 0);
    EXPECT_LT(range->right, c.imageW);
    EXPECT_LT(range->bottom, c.imageH);
    // Both ends are inclusive. At 200 % from position 17 with 300 client pixels, view pixels
    // 17..316 belong to image columns 8..158.
    if (z >= 100) {
      EXPECT_EQ(range->left, columns.first);
      EXPECT_EQ(range->right, columns.last);
      EXPECT_EQ(range->top, rows.first);
      EXPECT_EQ(range->bottom, rows.last);
    } else {
      // one view pixel's worth of image pixels at most beyond either end
      const int slack = 100 / z + 1;
      // At 10 % the slack is 100 / 10 + 1 = 11 image pixels, and at 75 % it is 2.
      EXPECT_GE(range->left, columns.first - slack);
      EXPECT_LE(range->right, columns.last + slack);
    }
  }
}

TEST(VisibleImagePixels, NoneWithoutAnImageOrAClientArea) {
  ViewGeometry none;
  EXPECT_FALSE(VisibleImagePixels(none).has_value());
  EXPECT_FALSE(VisibleImagePixels(OpenView(640, 480, 0, 200)).has_value());
  EXPECT_FALSE(VisibleImagePixels(OpenView(640, 480, 300, 0)).has_value());
}

TEST(ClientBoxOf, PlacesPixelsWhereTheViewDrawsThem) {
  for (int zoomIndex : {4, 5, 6, 9, 12}) {
    ViewGeometry view = OpenView(640, 480, 300, 200, zoomIndex);
    view.hPos = std::min(37, view.hMax);
    view.vPos = std::min(21, view.vMax);
    const int z = PercentOf(view);
    const image::PixelRange area{10, 4, 30, 9};
    const ClientBox box = ClientBoxOf(view, area);
    EXPECT_EQ(box.left, ToView(area.left, view.hPos, z, false)) << z;
    EXPECT_EQ(box.top, ToView(area.top, view.vPos, z, false)) << z;
    // The image range includes its last pixel while the box ends one past it, hence the + 1. At
    // 200 % and position 37, column 30 ends at view pixel 61, which is client position 24, so the
    // edge is 25. Edges may also be negative for pixels scrolled out to the left.
    EXPECT_EQ(box.right, ToView(area.right, view.hPos, z, true) + 1) << z;
    EXPECT_EQ(box.bottom, ToView(area.bottom, view.vPos, z, true) + 1) << z;
  }
}

}  // namespace
}  // namespace pixmuta::ui
