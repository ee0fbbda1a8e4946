/*
 * Checks the arithmetic between client pixels and image pixels that drawing, zooming and selecting
 * can build on. ZoomPercent turns a level index into a percentage, and ToImage and ToView convert
 * one coordinate with a scroll position and that percentage. Where one pixel corresponds to
 * several on the other side, the last flag chooses the end of that run instead of its start.
 */
#include <gtest/gtest.h>

#include "ui/logic/view_geometry.h"

namespace pixmuta::ui {
namespace {

TEST(ZoomPercent, ClampsTheIndexAtBothEnds) {
  struct Case {
    int index, clamped, percent;
  };
  const Case cases[] = {{-5, 0, 10},    {-1, 0, 10},    {0, 0, 10},     {1, 1, 25},
                        {3, 3, 75},     {4, 4, 100},    {5, 5, 200},    {9, 9, 800},
                        {11, 11, 1200}, {12, 12, 1600}, {13, 12, 1600}, {40, 12, 1600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // ZoomPercent writes the clamped index back through its argument, so it gets a copy: 40 comes
    // back as 12, with 1600 percent.
    int index = c.index;
    EXPECT_EQ(ZoomPercent(index), c.percent);
    EXPECT_EQ(index, c.clamped);
  }
}

TEST(ViewMapping, HundredPercentIsTheIdentityShiftedByTheScrollPosition) {
  for (int pos : {0, 7, 250}) {
    // Negative values stand for points left of or above the client area. At 100 percent they too
    // must map without rounding, and the last flag makes no difference.
    for (int v = -3; v < 40; ++v) {
      SCOPED_TRACE(testing::Message() << "pos " << pos << " v " << v);
      EXPECT_EQ(ToImage(v, pos, 100, false), v + pos);
      EXPECT_EQ(ToImage(v, pos, 100, true), v + pos);
      EXPECT_EQ(ToView(v + pos, pos, 100, false), v);
      EXPECT_EQ(ToView(v + pos, pos, 100, true), v);
    }
  }
}

// Known points of the mappings at the magnifying and the shrinking levels.
TEST(ViewMapping, KnownPoints) {
  struct Case {
    const char* what;
    int value, pos, z;
    bool last;
    // Each row feeds the same value to both functions, as a view coordinate and then as an image
    // coordinate. For 3 at 200 %, ToImage gives 3 x 100 / 200 = 1, and ToView gives 3 x 2 = 6, or
    // 7 for the last of its two view pixels.
    int toImage, toView;  // ToImage(value, ...) and ToView(value, ...)
  };
  const Case cases[] = {
      {"200%: view 3 is image 1; image 3 starts at view 6", 3, 0, 200, false, 1, 6},
      {"200%: image 3 ends at view 7", 3, 0, 200, true, 1, 7},
      {"200%: image 1 starts at view 2", 1, 0, 200, false, 0, 2},
      {"200%: image 1 ends at view 3", 1, 0, 200, true, 0, 3},
      {"200% scrolled by 3: view 0 is image 1", 0, 3, 200, false, 1, -3},
      {"50%: view 3 covers image 6 first", 3, 0, 50, false, 6, 1},
      {"50%: view 3 covers image 7 last", 3, 0, 50, true, 7, 1},
      {"75%: image 0 is view 0", 0, 0, 75, false, 0, 0},
      {"75%: image 3 is view 2, view 3 is image 4", 3, 0, 75, false, 4, 2},
      {"75%: view 3 covers image 4 alone", 3, 0, 75, true, 4, 2},
      {"10%: view 2 covers images 20..29", 2, 0, 10, false, 20, 0},
      {"10%: view 2 last", 2, 0, 10, true, 29, 0},
      {"1600%: view 31 is image 1; image 31 starts at 496", 31, 0, 1600, false, 1, 496},
      {"1600%: image 31 ends at 511", 31, 0, 1600, true, 1, 511},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ToImage(c.value, c.pos, c.z, c.last), c.toImage);
    EXPECT_EQ(ToView(c.value, c.pos, c.z, c.last), c.toView);
  }
}

}  // namespace
}  // namespace pixmuta::ui
