#include "ui/logic/copy_block.h"

#include <algorithm>
#include <cstring>

#include "filter/selection_bounds.h"
#include "image/pixel_view.h"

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

image::ImagePtr CopyOfBlock(const image::ImageBuffer& image, const CopyBlock& block) {
  const image::PixelView from = image::ViewPixels(image);
  if (block.w <= 0 || block.h <= 0 || block.x < 0 || block.y < 0 ||
      block.x > from.Width() - block.w || block.y > from.Height() - block.h) {
    return nullptr;
  }
  image::ImagePtr copy = image::NewImage24(block.w, block.h);
  if (!copy) return nullptr;
  const image::MutablePixelView to = image::ViewPixels(*copy);
  for (int y = 0; y < block.h; ++y) {
    std::memcpy(to.Row(y), from.Row(block.y + y) + 3 * std::size_t(block.x),
                3 * std::size_t(block.w));
  }
  return copy;
}

}  // namespace pixmuta::ui
