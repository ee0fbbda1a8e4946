#include "ui/logic/anchored_layout.h"

namespace pixmuta::ui {

ScreenRect Anchored(const ScreenRect& designed, Anchor anchor, int growth) {
  if (growth < 0) growth = 0;
  ScreenRect placed = designed;
  switch (anchor) {
    case Anchor::kLeft: break;
    case Anchor::kStretch: placed.right += growth; break;
    case Anchor::kRight:
      placed.left += growth;
      placed.right += growth;
      break;
  }
  return placed;
}

}  // namespace pixmuta::ui
