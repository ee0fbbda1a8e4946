#include "ui/logic/anchored_layout.h"

#include <gtest/gtest.h>

namespace pixmuta::ui {
namespace {

TEST(Anchored, HeldStretchedOrMovedByTheGrowth) {
  const ScreenRect designed{10, 20, 110, 40};
  const struct {
    Anchor anchor;
    int growth;
    ScreenRect placed;
  } cases[] = {
      {Anchor::kLeft, 50, {10, 20, 110, 40}},
      {Anchor::kStretch, 50, {10, 20, 160, 40}},
      {Anchor::kRight, 50, {60, 20, 160, 40}},
      {Anchor::kStretch, 0, {10, 20, 110, 40}},
      // Narrower than designed: as designed.
      {Anchor::kStretch, -30, {10, 20, 110, 40}},
      {Anchor::kRight, -30, {10, 20, 110, 40}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.placed, Anchored(designed, c.anchor, c.growth))
        << int(c.anchor) << " by " << c.growth;
  }
}

}  // namespace
}  // namespace pixmuta::ui
