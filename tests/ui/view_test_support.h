#pragma once
// A view geometry with an image open, laid out as the view does after opening and resizing.

#include "ui/logic/view_geometry.h"

namespace pixmuta::ui::view_test {

inline ViewGeometry OpenView(int imageW, int imageH, int clientW, int clientH,
                             int zoomIndex = kDefaultZoomIndex) {
  ViewGeometry view;
  view.hasImage = true;
  view.imageW = imageW;
  view.imageH = imageH;
  view.clientW = clientW;
  view.clientH = clientH;
  view.zoomIndex = zoomIndex;
  ZoomedSize(view);
  ClampScroll(view);
  return view;
}

inline int PercentOf(const ViewGeometry& view) {
  int index = view.zoomIndex;
  return ZoomPercent(index);
}

}  // namespace pixmuta::ui::view_test
