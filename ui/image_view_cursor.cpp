// The view's zoom cursor at the size the system gives cursors at the monitor's DPI.

#include "ui/dpi.h"
#include "ui/image_view.h"
#include "ui/image_view_state.h"

namespace pixmuta::ui {

void LoadZoomCursor(ViewState& view, int dpi) {
  const int size = SystemMetricForDpi(SM_CXCURSOR, dpi);
  // "CUR_ZOOM" holds the magnifier at 32, 48 and 64 pixels: the nearest is taken and scaled.
  auto cursor = static_cast<HCURSOR>(
      LoadImageW(App().instance, L"CUR_ZOOM", IMAGE_CURSOR, size, size, LR_DEFAULTCOLOR));
  if (!cursor) return;  // the one it had stays
  HCURSOR previous = view.zoomCursor;
  view.zoomCursor = cursor;
  if (!previous) return;
  if (GetCursor() == previous) SetCursor(cursor);
  DestroyCursor(previous);
}

void FollowViewDpi(int dpi) {
  if (ViewState* view = View()) {
    LoadZoomCursor(*view, dpi);
    if (App().view) RepaintView(App().view);
  }
}

HCURSOR ViewZoomCursor() { return View() ? View()->zoomCursor : nullptr; }

}  // namespace pixmuta::ui
