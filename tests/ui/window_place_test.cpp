#include <gtest/gtest.h>

#include "ui/logic/window_place.h"

namespace pixmuta::ui {
namespace {

TEST(WindowPlace, AFormerPlaceIsBroughtBackOntoTheWorkArea) {
  const ScreenRect work{0, 30, 1920, 1080};
  struct Case {
    const char* what;
    ScreenRect place;
    ScreenRect expected;
  };
  const Case cases[] = {
      {"inside stays", {100, 100, 900, 700}, {100, 100, 900, 700}},
      {"on a monitor left of it, now gone", {-1700, 200, -900, 800}, {0, 200, 800, 800}},
      {"far below", {300, 5000, 1100, 5600}, {300, 480, 1100, 1080}},
      {"partly above the top", {50, 0, 850, 600}, {50, 30, 850, 630}},
      {"partly past the right", {1500, 100, 2300, 700}, {1120, 100, 1920, 700}},
      {"wider and taller than the work area", {-50, -50, 3000, 2000}, {0, 30, 1920, 1080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenRect fitted = FittedOnWorkArea(c.place, work);
    EXPECT_EQ(fitted.left, c.expected.left);
    EXPECT_EQ(fitted.top, c.expected.top);
    EXPECT_EQ(fitted.right, c.expected.right);
    EXPECT_EQ(fitted.bottom, c.expected.bottom);
  }
}

}  // namespace
}  // namespace pixmuta::ui
