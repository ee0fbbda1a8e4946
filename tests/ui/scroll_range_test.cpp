/*
 * Checks the zoomed image size, the scroll limits derived from it and the scroll step per zoom
 * level. OpenView yields a geometry with the zoomed size and maxima already computed. After a test
 * changes sizes or positions by hand, ClampScroll has to run to make the maxima and positions
 * consistent again.
 */
#include <gtest/gtest.h>

#include <climits>

#include "ui/logic/view_geometry.h"
#include "view_test_support.h"

namespace pixmuta::ui {
namespace {

using view_test::OpenView;

TEST(ZoomedSize, TruncatesTheProduct) {
  struct Case {
    int zoomIndex, imageW, imageH, zoomedW, zoomedH;
  };
  // Each product is divided by 100 and truncated: at 75 %, 37 gives 27.75 and so 27, and at 10 %,
  // 9 gives 0. A size of 0 is a valid result for a small image.
  const Case cases[] = {
      {4, 37, 21, 37, 21},
      {5, 37, 21, 74, 42},
      {3, 37, 21, 27, 15},
      {0, 37, 21, 3, 2},
      {0, 9, 5, 0, 0},
      {12, 4000, 4000, 64000, 64000},
      {12, 1000000, 1, 16000000, 16},
      {1, 3, 7, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "index " << c.zoomIndex << " " << c.imageW << "x" << c.imageH);
    const ViewGeometry view = OpenView(c.imageW, c.imageH, 100, 100, c.zoomIndex);
    EXPECT_EQ(view.zoomedW, c.zoomedW);
    EXPECT_EQ(view.zoomedH, c.zoomedH);
  }
}

TEST(ZoomedSize, SaturatesInsteadOfOverflowing) {
  // A one-row image 200 million pixels wide (a 600 MB BMP) at 1600 %.
  const ViewGeometry view = OpenView(200000000, 1, 800, 600, 12);
  // The true width would be 3,200,000,000, more than an int holds, so it stops at INT_MAX. The
  // maximum is then computed from that saturated width.
  EXPECT_EQ(view.zoomedW, INT_MAX);
  EXPECT_EQ(view.zoomedH, 16);
  EXPECT_EQ(view.hMax, INT_MAX - 800);
}

TEST(ClampScroll, MaximaAndPositions) {
  struct Case {
    const char* what;
    int zoomedW, clientW, hPos;
    int hMax, clampedPos;
  };
  // The maximum is the zoomed size less the client size, but at least 0, and the position is cut
  // to 0..maximum: 201 - 200 gives 1, so position 5 becomes 1.
  const Case cases[] = {
      {"image wider than the client", 500, 200, 100, 300, 100},
      {"position beyond the end", 500, 200, 450, 300, 300},
      {"image fits", 150, 200, 40, 0, 0},
      {"exact fit", 200, 200, 10, 0, 0},
      {"one pixel too wide", 201, 200, 5, 1, 1},
      {"negative position", 500, 200, -4, 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool vertical : {false, true}) {
      ViewGeometry view;
      // Needed because ClampScroll sets everything to zero without an image.
      view.hasImage = true;
      (vertical ? view.zoomedH : view.zoomedW) = c.zoomedW;
      (vertical ? view.clientH : view.clientW) = c.clientW;
      (vertical ? view.vPos : view.hPos) = c.hPos;
      ClampScroll(view);
      EXPECT_EQ(vertical ? view.vMax : view.hMax, c.hMax);
      EXPECT_EQ(vertical ? view.vPos : view.hPos, c.clampedPos);
    }
  }
}

TEST(ClampScroll, WithoutAnImageEverythingIsZero) {
  ViewGeometry view;
  view.zoomedW = view.zoomedH = 500;
  view.clientW = view.clientH = 100;
  view.hPos = view.vPos = view.hMax = view.vMax = 50;
  ClampScroll(view);
  EXPECT_EQ(view.hPos, 0);
  EXPECT_EQ(view.vPos, 0);
  EXPECT_EQ(view.hMax, 0);
  EXPECT_EQ(view.vMax, 0);
}

TEST(ClampScroll, GrowingTheClientScrolledToTheRightKeepsTheRightEdgeInPlace) {
  ViewGeometry view = OpenView(400, 50, 100, 100);
  view.hPos = view.hMax;
  ASSERT_EQ(view.hPos, 300);
  // The same view is carried through the loop, so each round starts from the position the last one
  // left. At clientW = 150 the maximum falls to 250 and pulls the position along, and 400 - 250 =
  // 150.
  for (int clientW = 101; clientW <= 450; ++clientW) {
    SCOPED_TRACE(clientW);
    view.clientW = clientW;
    ClampScroll(view);
    if (clientW < 400) {
      // The image's last column stays at the client area's last column.
      EXPECT_EQ(view.zoomedW - view.hPos, clientW);
    } else {
      EXPECT_EQ(view.hPos, 0);
      EXPECT_EQ(view.hMax, 0);
    }
  }
}

TEST(ScrollStep, IsTheMagnificationAndAtLeastOne) {
  // One entry per zoom level, in index order. A level added without an entry here would expect 0
  // and fail, since the step is at least 1.
  const int expected[kZoomLevelCount] = {1, 1, 1, 1, 1, 2, 3, 4, 5, 8, 10, 12, 16};
  for (int index = 0; index < kZoomLevelCount; ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(ScrollStep(OpenView(10, 10, 5, 5, index)), expected[index]);
  }
}

}  // namespace
}  // namespace pixmuta::ui
