#pragma once
// The block of the current image that Copy puts on the clipboard.

#include "image/image_buffer.h"

namespace pixmuta::ui {

// Columns x..x+w-1 and rows y..y+h-1 (top-down); storedRow is the block's first stored
// (bottom-up) row, imageH - h - y.
struct CopyBlock {
  int x = 0, y = 0, w = 0, h = 0;
  int storedRow = 0;
};

// The corners are ordered and kept inside the image first, so a drag in any direction
// copies the pixels it selected. Each axis is decided alone: equal corners on an axis
// take the whole width (or height).
CopyBlock BlockToCopy(const image::SelectionRect& selection, int imageW, int imageH);

// The block's pixels as a 24-bit image of their own; nullptr when memory is short or the
// block does not lie inside the image.
image::ImagePtr CopyOfBlock(const image::ImageBuffer& image, const CopyBlock& block);

}  // namespace pixmuta::ui
