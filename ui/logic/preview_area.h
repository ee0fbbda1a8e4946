#pragma once
// Which image pixels the view shows, for the preview: it computes only those of the
// selection, and the view paints them over the image.

#include <optional>

#include "image/image_buffer.h"
#include "ui/logic/view_geometry.h"

namespace pixmuta::ui {

// The image pixels the client area shows, wholly or in part (below 100 % with one more on
// each side); none without an image or when nothing of it is in the client area.
std::optional<image::PixelRange> VisibleImagePixels(const ViewGeometry& view);

// Where image pixels area (inclusive) lie in the client area: left and top of the first
// pixel, right and bottom one past the last, as a stretch of the block to the client
// draws them.
struct ClientBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};
ClientBox ClientBoxOf(const ViewGeometry& view, const image::PixelRange& area);

}  // namespace pixmuta::ui
