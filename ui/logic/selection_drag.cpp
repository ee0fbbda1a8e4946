#include "ui/logic/selection_drag.h"

#include <cstdint>

namespace pixmuta::ui {

bool IsInsideImage(const ViewGeometry& view, int x, int y) {
  if (!view.hasImage || x < 0 || y < 0) return false;
  return static_cast<std::int64_t>(x) + view.hPos < view.zoomedW &&
         static_cast<std::int64_t>(y) + view.vPos < view.zoomedH;
}

image::SelectionRect WholeImageSelection(int imageW, int imageH) {
  return image::SelectionRect{0, 0, imageW - 1, imageH - 1};
}

int ClampDragCoordinate(int v, int pos, int zoomed, int client) {
  if (v < 0) v = 0;
  if (zoomed <= client) {
    if (static_cast<std::int64_t>(v) + pos >= zoomed) v = zoomed - pos - 1;
  } else if (v >= client) {
    v = client - 1;
  }
  return v;
}

void DragAxis(int anchor, int v, int pos, int z, int& c1, int& c2) {
  if (v == anchor) {
    c1 = c2 = 0;
    return;
  }
  // At 50 % and pos 0, dragging from 10 to 20 gives 20 and 41; dragging from 20 to 10 gives 41 and
  // 20.
  c1 = ToImage(anchor, pos, z, anchor > v);
  c2 = ToImage(v, pos, z, anchor < v);
}

}  // namespace pixmuta::ui
