/*
 * Brings selection corners inside the image and turns them into a pixel range; clamping comes
 * first, so normalising sees only coordinates within the image.
 */
#include "filter/selection_bounds.h"

#include <algorithm>

namespace pixmuta::filter {

image::SelectionRect ClampSelection(const image::SelectionRect& selection, int width, int height) {
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  auto clampX = [width](int v) { return std::clamp(v, 0, std::max(width - 1, 0)); };
  auto clampY = [height](int v) { return std::clamp(v, 0, std::max(height - 1, 0)); };
  return image::SelectionRect{clampX(selection.x1), clampY(selection.y1), clampX(selection.x2),
                              clampY(selection.y2)};
}

image::PixelRange SelectedRange(const image::SelectionRect& selection, int width, int height) {
  return image::NormaliseSelection(ClampSelection(selection, width, height), width, height);
}

}  // namespace pixmuta::filter
