#include "ui/logic/copy_block.h"

#include <algorithm>

#include "filter/selection_bounds.h"

namespace pixmuta::ui {
namespace {

// One axis: the ordered corners, or the whole extent when they are equal.
void Axis(int a, int b, int extent, int& start, int& length) {
  if (a == b) {
    start = 0;
    length = extent;
    return;
  }
  start = std::min(a, b);
  length = std::max(a, b) - start + 1;
}

}  // namespace

CopyBlock BlockToCopy(const image::SelectionRect& selection, int imageW, int imageH) {
  const image::SelectionRect inside = filter::ClampSelection(selection, imageW, imageH);
  CopyBlock block;
  Axis(inside.x1, inside.x2, imageW, block.x, block.w);
  Axis(inside.y1, inside.y2, imageH, block.y, block.h);
  block.storedRow = imageH - block.h - block.y;
  return block;
}

}  // namespace pixmuta::ui
