/*
 * Checks how a mouse drag becomes a selection in image pixels. ClampDragCoordinate first limits a
 * client coordinate to the visible part of the image, then DragAxis turns the anchor and the
 * current coordinate of one axis into two image coordinates. Columns and rows go through the same
 * functions separately. IsInsideImage is the hit test for a client point.
 */
#include "ui/logic/selection_drag.h"

#include <gtest/gtest.h>

#include "view_test_support.h"

namespace pixmuta::ui {
namespace {

using view_test::OpenView;

TEST(SelectionDrag, ClampOneAxis) {
  struct Case {
    const char* what;
    int v, pos, zoomed, client, clamped;
  };
  // The upper limit is the smaller of client and zoomed - pos, less 1. A 50 pixel image in 100
  // client pixels stops at 49, while 500 pixels scrolled by 200 stop at the client edge, 99.
  const Case cases[] = {
      {"inside", 10, 0, 50, 100, 10},
      {"left of the client area", -5, 0, 50, 100, 0},
      {"just left of the client area", -1, 0, 50, 100, 0},
      {"last pixel of a narrow image", 49, 0, 50, 100, 49},
      {"right of a narrow image", 50, 0, 50, 100, 49},
      {"far right of a narrow image", 3000, 0, 50, 100, 49},
      {"exact fit, at the edge", 100, 0, 100, 100, 99},
      {"wide image, inside", 99, 200, 500, 100, 99},
      {"wide image, right of the client area", 100, 200, 500, 100, 99},
      {"wide image scrolled to the end", 150, 400, 500, 100, 99},
      {"wide image, left of the client area", -3, 200, 500, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ClampDragCoordinate(c.v, c.pos, c.zoomed, c.client), c.clamped);
  }
}

TEST(SelectionDrag, CornersTakeBothEndPixelsWhole) {
  struct Case {
    const char* what;
    int anchor, v, pos, z;
    int c1, c2;
  };
  // The lower end takes the first image pixel under it and the upper end the last, whichever way
  // the drag went. At 50 %, 3 to 5 gives 6..11, and 5 to 3 gives 11..6. Equal coordinates give 0,
  // 0 even when scrolled, whereas moving within one enlarged pixel selects that pixel.
  const Case cases[] = {
      {"100 % rightwards", 10, 20, 0, 100, 10, 20},
      {"100 % leftwards", 20, 10, 0, 100, 20, 10},
      {"100 % scrolled", 10, 20, 30, 100, 40, 50},
      {"no movement", 15, 15, 30, 100, 0, 0},
      {"200 % rightwards", 3, 8, 0, 200, 1, 4},
      {"200 % leftwards", 8, 3, 0, 200, 4, 1},
      {"200 % within one image pixel", 2, 3, 0, 200, 1, 1},
      {"50 % rightwards: 6..11", 3, 5, 0, 50, 6, 11},
      {"50 % leftwards: 11..6", 5, 3, 0, 50, 11, 6},
      {"10 % rightwards", 0, 1, 0, 10, 0, 19},
      {"1600 % scrolled far", 5, 100, 63000, 1600, 3937, 3943},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting at -1 shows that DragAxis really writes the 0, 0 of a drag without movement.
    int c1 = -1, c2 = -1;
    DragAxis(c.anchor, c.v, c.pos, c.z, c1, c2);
    EXPECT_EQ(c1, c.c1);
    EXPECT_EQ(c2, c.c2);
  }
}

TEST(SelectionDrag, DraggingPastTheImageStopsAtItsEdges) {
  // A 40 x 30 image at 200 % (80 x 60 view pixels) in a 100 x 100 client area, dragged from
  // (10, 20) to beyond the right edge and above the client area.
  const ViewGeometry view = OpenView(40, 30, 100, 100, 5);
  // The zoomed image ends before the client area does, so 150 becomes 79, and 79 / 2 gives column
  // 39. Above the client area, -7 becomes 0.
  const int x = ClampDragCoordinate(150, view.hPos, view.zoomedW, view.clientW);
  const int y = ClampDragCoordinate(-7, view.vPos, view.zoomedH, view.clientH);
  image::SelectionRect s;
  DragAxis(10, x, view.hPos, 200, s.x1, s.x2);
  DragAxis(20, y, view.vPos, 200, s.y1, s.y2);
  EXPECT_EQ(s.x1, 5);
  EXPECT_EQ(s.x2, 39);  // the last column
  EXPECT_EQ(s.y1, 10);
  EXPECT_EQ(s.y2, 0);  // the row at client position 0
}

TEST(SelectionDrag, InsideTheImage) {
  ViewGeometry view = OpenView(40, 30, 20, 100, 4);  // 40 x 30 in a 20 x 100 client area
  view.hPos = 15;
  struct Case {
    int x, y;
    bool inside;
  };
  // With hPos = 15, x = 24 is the last image column, 39, and counts as inside although the client
  // is only 20 wide. x = -1 would map to column 14 but is outside, as negative client coordinates
  // are refused.
  const Case cases[] = {{0, 0, true},   {19, 29, true}, {24, 29, true}, {25, 0, false},
                        {0, 30, false}, {-1, 5, false}, {5, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(IsInsideImage(view, c.x, c.y), c.inside);
  }
  ViewGeometry closed;
  closed.clientW = closed.clientH = 100;
  EXPECT_FALSE(IsInsideImage(closed, 0, 0));
}

}  // namespace
}  // namespace pixmuta::ui
