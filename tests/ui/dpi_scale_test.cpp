#include "ui/logic/dpi_scale.h"

#include <gtest/gtest.h>

namespace pixmuta::ui {
namespace {

struct ScaleCase {
  int value;
  int dpi;
  int scaled;
};

TEST(ScaledForDpi, RoundsToTheNearestPixel) {
  const ScaleCase cases[] = {
      {8, 96, 8},  {8, 144, 12},  {8, 192, 16},  {1, 144, 2}, {1, 120, 1}, {150, 144, 225},
      {5, 144, 8}, {-5, 144, -8}, {22, 120, 28}, {7, 0, 7},   {7, -20, 7}, {1, 288, 3},
  };
  for (const ScaleCase& c : cases) {
    EXPECT_EQ(c.scaled, ScaledForDpi(c.value, c.dpi)) << c.value << " at " << c.dpi;
  }
}

TEST(ToolbarPictureSize, TheNearestOfTheThreeDrawnSizes) {
  const ScaleCase cases[] = {
      {0, 72, 16},  {0, 96, 16},  {0, 110, 16}, {0, 120, 24}, {0, 144, 24},
      {0, 168, 32}, {0, 192, 32}, {0, 288, 32}, {0, 0, 16},
  };
  for (const ScaleCase& c : cases) EXPECT_EQ(c.scaled, ToolbarPictureSize(c.dpi)) << c.dpi;
}

}  // namespace
}  // namespace pixmuta::ui
