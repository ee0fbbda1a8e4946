#include <gtest/gtest.h>

#include <algorithm>

#include "ui/logic/view_geometry.h"
#include "view_test_support.h"

namespace pixmuta::ui {
namespace {

using view_test::OpenView;
using view_test::PercentOf;

// Compares what a zoom step can change: level, zoomed size, scroll positions and limits. Image and
// client size are left out.
bool SameGeometry(const ViewGeometry& a, const ViewGeometry& b) {
  return a.zoomIndex == b.zoomIndex && a.zoomedW == b.zoomedW && a.zoomedH == b.zoomedH &&
         a.hPos == b.hPos && a.vPos == b.vPos && a.hMax == b.hMax && a.vMax == b.vMax;
}

TEST(ZoomAtCentre, KeepsThePixelInTheMiddleOfWhatIsShown) {
  struct Case {
    const char* what;
    int imageW, imageH, clientW, clientH, zoomIndex, hPos, vPos, delta;
    int newIndex, newHPos, newVPos;
  };
  const Case cases[] = {
      // Pixel (300, 200) is at the middle (200, 150) before and after.
      {"in, scrolled", 1000, 1000, 400, 300, 4, 100, 50, +1, 5, 400, 250},
      {"out, scrolled", 1000, 1000, 400, 300, 5, 400, 250, -1, 4, 100, 50},
      // The middle of the part shown, not of the client area: (50, 40) stays at (50, 40),
      // then (100, 80) shows pixel 50, 40 again, with no scrolling needed.
      {"a small image", 100, 80, 400, 300, 4, 0, 0, +1, 5, 0, 0},
      {"to 100 % from 800 %", 1000, 1000, 400, 300, 9, 2000, 2000, -5, 4, 75, 118},
      {"at the end of the table", 100, 100, 400, 300, 12, 0, 0, +1, 12, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewGeometry view = OpenView(c.imageW, c.imageH, c.clientW, c.clientH, c.zoomIndex);
    view.hPos = c.hPos;
    view.vPos = c.vPos;
    ClampScroll(view);
    ASSERT_EQ(view.hPos, c.hPos);
    ZoomAtCentre(view, c.delta);
    EXPECT_EQ(view.zoomIndex, c.newIndex);
    EXPECT_EQ(view.hPos, c.newHPos);
    EXPECT_EQ(view.vPos, c.newVPos);
  }
}

TEST(FitZoomIndex, TheLargestLevelAtWhichTheWholeImageFits) {
  struct Case {
    int imageW, imageH, areaW, areaH, index;
  };
  const Case cases[] = {
      {100, 100, 800, 600, 8},    // 500 %: 500 x 500; 800 % would be 800 x 800
      {1600, 1200, 800, 600, 2},  // 50 % fits exactly
      {1601, 1200, 800, 600, 2},  // 800.5 is truncated to 800, as the view zooms
      {1602, 1200, 800, 600, 1},  // 801 does not fit: 25 %
      {100, 2000, 800, 600, 1},   // the height decides
      {300, 200, 300, 200, 4},    // 100 %
      {10, 10, 800, 600, 12},     // 1600 %, the largest level
      {100000, 10, 800, 600, 0},  // not even 10 %: the smallest
      {50, 50, 0, 0, 0},          // no area
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.imageW << "x" << c.imageH << " in " << c.areaW << "x" << c.areaH);
    EXPECT_EQ(FitZoomIndex(c.imageW, c.imageH, c.areaW, c.areaH), c.index);
  }
}

TEST(ZoomAtPoint, KeepsTheClickedPixelUnderTheMouse) {
  const int clicks[][2] = {{0, 0}, {150, 100}, {299, 199}, {37, 151}};
  for (int index = 0; index < kZoomLevelCount; ++index) {
    for (int delta : {+1, -1}) {
      for (const auto& click : clicks) {
        // The 1000 is cut to the scroll limit just below, so the far end is covered at every
        // level, whatever its range.
        for (int scroll : {0, 1, 3, 1000}) {
          ViewGeometry view = OpenView(500, 400, 300, 200, index);
          view.hPos = std::min(scroll, view.hMax);
          view.vPos = std::min(scroll, view.vMax);
          const int x = click[0], y = click[1];
          const int oldZ = PercentOf(view);
          // A click beside the zoomed image has no pixel to keep in place. At 10 % the image is 50
          // x 40, so only the click at (0, 0) remains.
          if (x + view.hPos >= view.zoomedW || y + view.vPos >= view.zoomedH) continue;
          const int px = ToImage(x, view.hPos, oldZ, false);
          const int py = ToImage(y, view.vPos, oldZ, false);
          SCOPED_TRACE(::testing::Message() << oldZ << "% delta " << delta << " click " << x << ","
                                            << y << " scroll " << scroll);

          // The copy is needed because ZoomAtPoint changes view itself.
          const ViewGeometry before = view;
          const bool changed = ZoomAtPoint(view, x, y, delta);
          const int expectedIndex = std::clamp(index + delta, 0, kZoomLevelCount - 1);
          EXPECT_EQ(view.zoomIndex, expectedIndex);
          // This happens at the lowest level with -1 and at the highest with +1. The call must
          // then report no change and leave the scroll positions alone.
          if (expectedIndex == index) {
            EXPECT_FALSE(changed);
            EXPECT_TRUE(SameGeometry(view, before));
            continue;
          }
          ASSERT_TRUE(changed);
          const int newZ = PercentOf(view);
          EXPECT_EQ(view.zoomedW, newZ * 500 / 100);
          EXPECT_EQ(view.zoomedH, newZ * 400 / 100);
          EXPECT_GE(view.hPos, 0);
          EXPECT_LE(view.hPos, view.hMax);
          EXPECT_GE(view.vPos, 0);
          EXPECT_LE(view.vPos, view.vMax);
          // Unless a scroll limit stopped it, the clicked pixel is under the mouse again.
          if (view.hPos > 0 && view.hPos < view.hMax) {
            EXPECT_GE(px, ToImage(x, view.hPos, newZ, false));
            EXPECT_LE(px, ToImage(x, view.hPos, newZ, true));
          }
          if (view.vPos > 0 && view.vPos < view.vMax) {
            EXPECT_GE(py, ToImage(y, view.vPos, newZ, false));
            EXPECT_LE(py, ToImage(y, view.vPos, newZ, true));
          }
        }
      }
    }
  }
}

TEST(ZoomAtPoint, WorkedExample) {
  // 100 % -> 200 %: image pixel (150, 100) clicked at client (100, 50), scrolled by 50.
  ViewGeometry view = OpenView(500, 400, 300, 200);
  view.hPos = view.vPos = 50;
  ASSERT_TRUE(ZoomAtPoint(view, 100, 50, +1));
  EXPECT_EQ(view.zoomIndex, 5);
  EXPECT_EQ(view.hPos, 200);  // 2 x 150 - 100
  EXPECT_EQ(view.vPos, 150);  // 2 x 100 - 50
  EXPECT_EQ(view.hMax, 700);
  EXPECT_EQ(view.vMax, 600);
  // Back to 100 %: the scroll positions return.
  ASSERT_TRUE(ZoomAtPoint(view, 100, 50, -1));
  EXPECT_EQ(view.hPos, 50);
  EXPECT_EQ(view.vPos, 50);
  // Zooming out near the top left corner stops at the scroll start.
  ASSERT_TRUE(ZoomAtPoint(view, 100, 50, -1));
  EXPECT_EQ(view.zoomIndex, 3);
  // The exact place is 112.5; rounded up, view 113 starts at image 150 (113 x 100 / 75), and 113 -
  // 100 leaves 13.
  EXPECT_EQ(view.hPos, 13);  // image 150 is view 113 at 75 %
  EXPECT_EQ(view.vPos, 25);  // image 100 is view 75
  ASSERT_TRUE(ZoomAtPoint(view, 100, 50, -1));
  // At 50 % the image is 250 x 200 and fits the client area, so both ranges are 0. Horizontally,
  // 75 - 100 = -25 would otherwise be the position.
  EXPECT_EQ(view.hPos, 0);
  EXPECT_EQ(view.vPos, 0);
}

TEST(ZoomAtPoint, DoesNothingWithoutAnImage) {
  ViewGeometry view;
  view.clientW = view.clientH = 100;
  EXPECT_FALSE(ZoomAtPoint(view, 10, 10, +1));
  EXPECT_EQ(view.zoomIndex, kDefaultZoomIndex);
}

// The two axes differ in position, page and range, so a mix-up of them shows in most rows. The
// thumb value is a target position, not a distance: 70 gives 70 - 50 = 20 across and 70 - 30 = 40
// down. The kOther row carries a thumb value too, which must have no effect.
TEST(ScrollDelta, EveryRequestOnBothAxes) {
  // 200 %: line step 2. Horizontal pos 50 of 300, page 100; vertical pos 30 of 150, page 80.
  ViewGeometry view = OpenView(200, 115, 100, 80, 5);
  ASSERT_EQ(view.hMax, 300);
  ASSERT_EQ(view.vMax, 150);
  view.hPos = 50;
  view.vPos = 30;
  struct Case {
    ScrollRequest request;
    int thumb;
    int horizontal, vertical;
  };
  const Case cases[] = {
      {ScrollRequest::kLineBack, 0, -2, -2},
      {ScrollRequest::kLineForward, 0, 2, 2},
      {ScrollRequest::kPageBack, 0, -50, -30},  // a page, clamped at the start
      {ScrollRequest::kPageForward, 0, 100, 80},
      {ScrollRequest::kThumbTrack, 70, 20, 40},
      {ScrollRequest::kThumbTrack, 50, 0, 20},
      {ScrollRequest::kThumbTrack, 1000, 250, 120},  // clamped at the end
      {ScrollRequest::kToStart, 0, -50, -30},
      {ScrollRequest::kToEnd, 0, 250, 120},
      {ScrollRequest::kOther, 70, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "request " << static_cast<int>(c.request) << " thumb " << c.thumb);
    EXPECT_EQ(ScrollDelta(view, false, c.request, c.thumb), c.horizontal);
    EXPECT_EQ(ScrollDelta(view, true, c.request, c.thumb), c.vertical);
  }
}

TEST(ScrollDelta, ClampedAtTheEnds) {
  // At 100 % both ranges are 400 - 100 = 300 and a page is 100, so a page forward from 250 has
  // only 50 left.
  ViewGeometry view = OpenView(400, 400, 100, 100);
  struct Case {
    const char* what;
    int pos;
    ScrollRequest request;
    int delta;
  };
  const Case cases[] = {
      {"line back at the start", 0, ScrollRequest::kLineBack, 0},
      {"page back near the start", 20, ScrollRequest::kPageBack, -20},
      {"line forward at the end", 300, ScrollRequest::kLineForward, 0},
      {"page forward near the end", 250, ScrollRequest::kPageForward, 50},
      {"to the start at the start", 0, ScrollRequest::kToStart, 0},
      {"to the end at the end", 300, ScrollRequest::kToEnd, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view.hPos = view.vPos = c.pos;
    EXPECT_EQ(ScrollDelta(view, false, c.request, 0), c.delta);
    EXPECT_EQ(ScrollDelta(view, true, c.request, 0), c.delta);
  }
}

TEST(ScrollDelta, NothingWhenTheImageFitsOrNoImageIsOpen) {
  const ViewGeometry fits = OpenView(50, 50, 100, 100);
  ViewGeometry none;
  none.clientW = none.clientH = 100;
  // Each of these requests asks to move forward, so a result of 0 comes from the empty range and
  // not from already standing at the start.
  for (ScrollRequest request : {ScrollRequest::kLineForward, ScrollRequest::kPageForward,
                                ScrollRequest::kToEnd, ScrollRequest::kThumbTrack}) {
    for (bool vertical : {false, true}) {
      EXPECT_EQ(ScrollDelta(fits, vertical, request, 30), 0);
      EXPECT_EQ(ScrollDelta(none, vertical, request, 30), 0);
    }
  }
}

// Left and top come from the first view pixel of the smaller corner, right and bottom from the
// last view pixel of the larger one, both inclusive. At 200 %, columns 1 to 3 become 2 to 3 x 2 +
// 1 = 7. The scroll position is subtracted and the result is not clipped to the client area, hence
// the -5.
TEST(SelectionOutline, EnclosesEveryViewPixelOfTheSelection) {
  struct Case {
    const char* what;
    int zoomIndex, hPos, vPos;
    image::SelectionRect selection;
    OutlineRect outline;
  };
  const Case cases[] = {
      {"100 %", 4, 0, 0, {2, 3, 5, 7}, {2, 3, 5, 7}},
      {"100 %, corners in any order", 4, 0, 0, {5, 7, 2, 3}, {2, 3, 5, 7}},
      {"100 %, scrolled", 4, 10, 20, {12, 25, 30, 40}, {2, 5, 20, 20}},
      {"200 %", 5, 0, 0, {1, 1, 3, 2}, {2, 2, 7, 5}},
      {"200 %, scrolled out of the top left", 5, 5, 5, {0, 0, 4, 4}, {-5, -5, 4, 4}},
      {"50 %", 2, 0, 0, {6, 0, 11, 9}, {3, 0, 5, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewGeometry view = OpenView(100, 100, 50, 50, c.zoomIndex);
    view.hPos = c.hPos;
    view.vPos = c.vPos;
    const auto outline = SelectionOutline(view, c.selection);
    ASSERT_TRUE(outline.has_value());
    EXPECT_EQ(outline->left, c.outline.left);
    EXPECT_EQ(outline->top, c.outline.top);
    EXPECT_EQ(outline->right, c.outline.right);
    EXPECT_EQ(outline->bottom, c.outline.bottom);
  }
}

// Two separate conditions suppress the outline. A selection with equal columns or rows has none
// even when magnified: column 7 at 200 % is two view pixels wide. A real selection has none if it
// shrinks to one view pixel: at 25 %, rows 4 and 7 both fall on view row 1.
TEST(SelectionOutline, NothingIsDrawn) {
  struct Case {
    const char* what;
    int zoomIndex;
    image::SelectionRect selection;
  };
  const Case cases[] = {
      {"no selection", 4, {0, 0, 0, 0}},
      {"one pixel high", 4, {3, 5, 40, 5}},
      {"one pixel wide", 5, {7, 2, 7, 30}},
      {"one view pixel wide at 10 %", 0, {0, 0, 5, 50}},
      {"one view pixel high at 25 %", 1, {0, 4, 50, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(SelectionOutline(OpenView(100, 100, 50, 50, c.zoomIndex), c.selection));
  }
  // The selection is large enough to be outlined, so it is the closed view that gives no result.
  ViewGeometry closed;
  EXPECT_FALSE(SelectionOutline(closed, image::SelectionRect{1, 1, 5, 5}));
}

}  // namespace
}  // namespace pixmuta::ui
