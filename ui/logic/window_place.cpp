#include "ui/logic/window_place.h"

#include <algorithm>

namespace pixmuta::ui {

ScreenRect FittedOnWorkArea(const ScreenRect& rect, const ScreenRect& workArea) {
  const int width = std::min(rect.width(), workArea.width());
  const int height = std::min(rect.height(), workArea.height());
  return KeptOn(ScreenRect{rect.left, rect.top, rect.left + width, rect.top + height}, workArea);
}

}  // namespace pixmuta::ui
