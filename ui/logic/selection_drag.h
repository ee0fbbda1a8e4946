#pragma once
// The arithmetic of dragging a selection: where the mouse is, clamped to the image and the
// client area, and the selection corners it makes. The window code calls each function
// once per axis (x with hPos, zoomedW, clientW; y with vPos, zoomedH, clientH).

#include "ui/logic/view_geometry.h"

namespace pixmuta::ui {

// Client (x, y) lies on the zoomed image.
bool IsInsideImage(const ViewGeometry& view, int x, int y);

// One axis of the mouse position during a drag: negative becomes 0; when the zoomed image
// is not larger than the client area the position stops at its last view pixel, otherwise
// at the client area's last pixel.
int ClampDragCoordinate(int v, int pos, int zoomed, int client);

// The selection of the whole image, corner to corner: (0, 0) and (imageW - 1, imageH - 1).
image::SelectionRect WholeImageSelection(int imageW, int imageH);

// One axis of the selection from the anchor (where the drag began) and the clamped mouse
// position v, both client coordinates: c1 is the anchor's corner, c2 the mouse's. Equal
// positions give 0 and 0 (no selection on this axis); otherwise both corner pixels are
// taken whole, so the selection grows away from the anchor.
void DragAxis(int anchor, int v, int pos, int z, int& c1, int& c2);

}  // namespace pixmuta::ui
