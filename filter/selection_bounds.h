#pragma once
// Keeping a SelectionRect inside its image, as the image view keeps the dragged corners.

#include "image/image_buffer.h"

namespace pixmuta::filter {

// Each corner coordinate clamped into 0..width-1 and 0..height-1.
image::SelectionRect ClampSelection(const image::SelectionRect& selection, int width, int height);
// NormaliseSelection of the clamped selection: always a range inside the image.
image::PixelRange SelectedRange(const image::SelectionRect& selection, int width, int height);

}  // namespace pixmuta::filter
