/*
 * Checks that PaintLayout picks the right block of image pixels and the right client rectangle to
 * stretch it into. Fixed cases pin down whole plans through ExpectPlan, and a sweep over zooms,
 * sizes and scroll positions compares each plan with ToImage, the mapping from client to image
 * pixels. For the sweep, SourceOf works out which source pixels a destination pixel stands for,
 * and ExpectAxisMatches applies it to columns and rows in turn. Source rows in a plan count up
 * from the bottom of the image while client rows count down, so rows are converted before they are
 * compared.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/logic/view_geometry.h"
#include "view_test_support.h"

namespace pixmuta::ui {
namespace {

using view_test::OpenView;
using view_test::PercentOf;

// One geometry and the whole plan it must give. zoomIndex selects a zoom level and is not a
// percentage: index 4 is 100 % and index 5 is 200 %.
struct LayoutCase {
  const char* what;
  int zoomIndex, imageW, imageH, clientW, clientH, hPos, vPos;
  PaintPlan plan;
};

// Uses EXPECT rather than ASSERT, so one run reports every field that differs, not just the first.
void ExpectPlan(const PaintPlan& actual, const PaintPlan& expected) {
  EXPECT_EQ(actual.srcX, expected.srcX);
  EXPECT_EQ(actual.srcY, expected.srcY);
  EXPECT_EQ(actual.srcW, expected.srcW);
  EXPECT_EQ(actual.srcH, expected.srcH);
  EXPECT_EQ(actual.dstX, expected.dstX);
  EXPECT_EQ(actual.dstY, expected.dstY);
  EXPECT_EQ(actual.dstW, expected.dstW);
  EXPECT_EQ(actual.dstH, expected.dstH);
  EXPECT_EQ(actual.drawnH, expected.drawnH);
  EXPECT_EQ(actual.spanW, expected.spanW);
}

TEST(PaintLayout, WorkedExamples) {
  // srcY is the distance from the bottom row. In the scrolled 100 % case, 200 rows less 40
  // scrolled out above and 80 shown leave srcY = 80. At 200 % with position 1, client pixels 0..14
  // are view pixels 1..15, which belong to image pixels 0..7; the block is therefore 8 wide,
  // stretched to 16 and placed at -1.
  const LayoutCase cases[] = {
      // srcX srcY srcW srcH dstX dstY dstW dstH drawnH spanW
      {"100 %, image smaller than the client",
       4,
       30,
       20,
       100,
       80,
       0,
       0,
       {0, 0, 30, 20, 0, 0, 30, 20, 20, 30}},
      {"100 %, scrolled", 4, 300, 200, 100, 80, 25, 40, {25, 80, 100, 80, 0, 0, 100, 80, 80, 100}},
      {"200 %, scrolled by half a pixel: the first column and row are cut",
       5,
       10,
       10,
       15,
       15,
       1,
       1,
       {0, 2, 8, 8, -1, -1, 16, 16, 15, 16}},
      {"200 %, the last row reaches below the client area",
       5,
       10,
       10,
       15,
       15,
       0,
       0,
       {0, 2, 8, 8, 0, 0, 16, 16, 16, 15}},
      {"25 %, zoomed size truncated: the top rows are shown, not the bottom ones",
       1,
       10,
       10,
       50,
       50,
       0,
       0,
       {0, 2, 8, 8, 0, 0, 2, 2, 2, 2}},
      {"50 %, scrolled to the bottom right",
       2,
       40,
       40,
       10,
       10,
       10,
       10,
       {20, 0, 20, 20, 0, 0, 10, 10, 10, 10}},
      {"75 %, the rows counted up from the bottom row stay inside the image",
       3,
       2,
       2,
       5,
       5,
       0,
       0,
       {0, 0, 2, 2, 0, 0, 1, 1, 1, 1}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    ViewGeometry view = OpenView(c.imageW, c.imageH, c.clientW, c.clientH, c.zoomIndex);
    // The positions are set after OpenView and are not clamped here, so each case must give
    // positions that are valid for its sizes.
    view.hPos = c.hPos;
    view.vPos = c.vPos;
    ExpectPlan(PaintLayout(view), c.plan);
  }
}

TEST(PaintLayout, NothingToStretch) {
  const PaintPlan none{};
  {
    SCOPED_TRACE("no image");
    ViewGeometry view;
    view.clientW = view.clientH = 100;
    ExpectPlan(PaintLayout(view), none);
  }
  {
    SCOPED_TRACE("an empty client area");
    ExpectPlan(PaintLayout(OpenView(50, 50, 0, 0)), none);
  }
  {
    // At 10 % the width is 9 * 10 / 100 = 0 but the height is 4. One empty axis must clear the
    // whole plan, not just its own fields.
    SCOPED_TRACE("an image that zooms to nothing");
    ExpectPlan(PaintLayout(OpenView(9, 40, 100, 100, 0)), none);
  }
}

// The pixels of the block that destination pixel d of a stretch from n to m pixels stands
// for: [floor(d n / m), ceil((d + 1) n / m) - 1].
struct Span {
  long long first, last;
};
// Adding m - 1 before dividing rounds up, so last is inclusive. Shrinking 20 pixels to 10, d = 3
// gives 6..7; enlarging 8 to 16, d = 3 gives 1..1. The cast comes before the multiplication so
// that the product is formed in long long.
Span SourceOf(int d, int n, int m) {
  const long long first = static_cast<long long>(d) * n / m;
  const long long last = (static_cast<long long>(d + 1) * n + m - 1) / m - 1;
  return {first, last};
}

// One axis of a plan against ToImage: every client pixel 0..visible-1 shows the image
// pixels ToImage names for it. firstOfBlock is the image coordinate of the block's first
// pixel (top-down for rows).
void ExpectAxisMatches(int visible, int pos, int z, int firstOfBlock, int blockLength, int dst,
                       int dstLength) {
  // The block must start at or before client pixel 0 and reach the last visible one. Otherwise c -
  // dst below could be negative or lie past the block, and SourceOf would describe pixels that are
  // not drawn.
  ASSERT_LE(dst, 0);
  ASSERT_GE(dst + dstLength, visible);
  for (int c = 0; c < visible; ++c) {
    SCOPED_TRACE(::testing::Message() << "client pixel " << c);
    const Span shown = SourceOf(c - dst, blockLength, dstLength);
    const long long first = firstOfBlock + shown.first;
    const long long last = firstOfBlock + shown.last;
    if (z == 75) {
      // Four pixels into three do not stretch by whole pixels; the shown pixel is at most one
      // from the one the mouse read-out names.
      EXPECT_GE(ToImage(c, pos, z, false), first - 1);
      EXPECT_LE(ToImage(c, pos, z, false), last + 1);
    } else {
      // The last argument of ToImage selects the first (false) or last (true) image pixel under a
      // client pixel. They differ when shrinking: at 50 %, client pixel 3 at position 0 covers 6
      // and 7.
      EXPECT_EQ(ToImage(c, pos, z, false), first);
      EXPECT_EQ(ToImage(c, pos, z, true), last);
    }
  }
}

TEST(PaintLayout, DrawsThePixelsTheMouseMappingNamesAtEveryZoomAndScrollPosition) {
  const int sizes[] = {1, 2, 5, 13, 37};
  const int clients[] = {1, 3, 16, 29};
  for (int index = 0; index < kZoomLevelCount; ++index) {
    for (int imageW : sizes) {
      for (int imageH : {5, 37}) {
        for (int client : clients) {
          // The client is one pixel taller than wide, so a mix-up of the two axes can show.
          ViewGeometry view = OpenView(imageW, imageH, client, client + 1, index);
          const int z = PercentOf(view);
          // The step keeps the sweep short: hMax = 563 gives a step of 52 and 11 positions. With
          // hMax below 11 every position is tried, and with 0 the loop still runs once.
          for (int hPos = 0; hPos <= view.hMax; hPos += 1 + view.hMax / 11) {
            for (int vPos = 0; vPos <= view.vMax; vPos += 1 + view.vMax / 11) {
              view.hPos = hPos;
              view.vPos = vPos;
              SCOPED_TRACE(::testing::Message()
                           << z << "% image " << imageW << "x" << imageH << " client " << client
                           << " pos " << hPos << "," << vPos);
              const PaintPlan plan = PaintLayout(view);
              const int visW = std::min(view.zoomedW - hPos, view.clientW);
              const int visH = std::min(view.zoomedH - vPos, view.clientH);
              // Small images can zoom to nothing, such as 5 pixels at 10 %. There is then no block
              // to compare, and an empty source on either axis is enough.
              if (visW <= 0 || visH <= 0) {
                EXPECT_TRUE(plan.srcW == 0 || plan.srcH == 0);
                continue;
              }
              // The block lies inside the image.
              EXPECT_GE(plan.srcX, 0);
              EXPECT_GE(plan.srcY, 0);
              EXPECT_LE(plan.srcX + plan.srcW, imageW);
              EXPECT_LE(plan.srcY + plan.srcH, imageH);
              EXPECT_EQ(plan.dstW, plan.srcW * z / 100);
              EXPECT_EQ(plan.dstH, plan.srcH * z / 100);
              // It ends where the background strips begin, inside the client area.
              EXPECT_EQ(plan.dstY + plan.dstH, plan.drawnH);
              EXPECT_GE(plan.dstX + plan.dstW, std::min(plan.spanW, view.clientW));
              // When the span ends inside the client area, the block must end exactly there, or a
              // gap or an overlap with the background would appear.
              if (plan.spanW < view.clientW) {
                EXPECT_EQ(plan.dstX + plan.dstW, plan.spanW);
              }
              EXPECT_GE(plan.drawnH, visH);
              EXPECT_GE(plan.spanW, visW);
              {
                SCOPED_TRACE("columns");
                ExpectAxisMatches(visW, hPos, z, plan.srcX, plan.srcW, plan.dstX, plan.dstW);
              }
              {
                SCOPED_TRACE("rows");
                // Turns the bottom-up srcY into the top-down row that ToImage counts in: 10 rows
                // with srcY = 2 and srcH = 8 give 0.
                const int topOfBlock = imageH - plan.srcY - plan.srcH;
                ExpectAxisMatches(visH, vPos, z, topOfBlock, plan.srcH, plan.dstY, plan.dstH);
              }
            }
          }
        }
      }
    }
  }
}

TEST(PaintLayout, LargeImageAtTheHighestZoomDoesNotOverflow) {
  ViewGeometry view = OpenView(4000, 4000, 1000, 700, 12);
  ASSERT_EQ(view.zoomedW, 64000);
  view.hPos = view.hMax;
  view.vPos = view.vMax;
  const PaintPlan plan = PaintLayout(view);
  // hMax is 64000 - 1000 = 63000, and 63000 / 16 = 3937.5. Column 3937 starts at view pixel 62992,
  // so dstX is -8.
  EXPECT_EQ(plan.srcX, 63000 / 16);  // column 3937, its first half scrolled out
  EXPECT_EQ(plan.dstX, 3937 * 16 - 63000);
  EXPECT_EQ(plan.srcX + plan.srcW, 4000);
  // Scrolled to the bottom, the block includes the last image row, which is row 0 counted from
  // below. The 700 client rows need 43.75 image rows, rounded up to 44.
  EXPECT_EQ(plan.srcY, 0);
  EXPECT_EQ(plan.srcH, (700 + 15) / 16);
  EXPECT_EQ(plan.drawnH, 700);
  EXPECT_EQ(ToImage(999, view.hPos, 1600, false), 3999);
  EXPECT_EQ(ToView(3999, view.hPos, 1600, true), 999);
}

}  // namespace
}  // namespace pixmuta::ui
