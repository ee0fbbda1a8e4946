#pragma once
// The view's picture below 100 %, sampled from the image one pixel per client pixel, so
// that the drawing call copies a block of the client's size instead of shrinking the whole
// visible part of the image.

#include <cstdint>
#include <vector>

#include "image/image_buffer.h"
#include "ui/logic/view_geometry.h"

namespace pixmuta::ui {

// A 24-bit device-independent block: width x height pixels, rows of stride bytes (a
// multiple of 4, padding 0) stored bottom-up, blue, green, red. The vectors only grow, so
// one block kept by the view serves every paint without allocating again.
struct ShrunkBlock {
  int width = 0, height = 0, stride = 0;
  std::vector<std::uint8_t> pixels;  // at least stride x height bytes
  std::vector<int> columns;          // per block column, the byte offset of its image column
};

// Fills block with the plan's destination rectangle (plan.dstW x plan.dstH at client
// (plan.dstX, plan.dstY)): the pixel at client column c and row r is the image pixel
// (ToImage(c, hPos, z, false), ToImage(r, vPos, z, false)), the one the mouse read-out
// names there. False, with the block's contents undefined, when the zoom is 100 % or more,
// when there is nothing to draw, when the image is not the 24-bit image the geometry
// describes, when a sampled pixel would lie outside it, or when memory is short.
bool ShrinkBlock(const image::ImageBuffer& image, const ViewGeometry& view, const PaintPlan& plan,
                 ShrunkBlock& block);

}  // namespace pixmuta::ui
