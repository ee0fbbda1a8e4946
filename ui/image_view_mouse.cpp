// The mouse over the image view: zoom clicks, the selection drag, the cursors and the
// read-outs in the status bar.

#include <string>

#include "image/pixel_view.h"
#include "resources/resource_ids.h"
#include "ui/filter_preview.h"
#include "ui/image_view_state.h"
#include "ui/logic/selection_drag.h"
#include "ui/logic/view_texts.h"
#include "ui/status_bar.h"

namespace pixmuta::ui {
namespace {

constexpr UINT kEdgeScrollMilliseconds = 40;

bool InZoomMode(const ViewState& view) { return view.geometry.cursorMode == IDM_ZOOM_CURSOR; }

HCURSOR ZoomCursor(const ViewState& view) {
  return view.zoomCursor ? view.zoomCursor : LoadCursorW(nullptr, IDC_ARROW);
}

bool SameSelection(const image::SelectionRect& a, const image::SelectionRect& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// The selection from the anchor to the mouse at client (x, y), clamped to the image and the
// client area.
image::SelectionRect DraggedSelection(ViewGeometry& geometry, POINT anchor, int x, int y) {
  const int z = ZoomPercent(geometry.zoomIndex);
  const int cx = ClampDragCoordinate(x, geometry.hPos, geometry.zoomedW, geometry.clientW);
  const int cy = ClampDragCoordinate(y, geometry.vPos, geometry.zoomedH, geometry.clientH);
  image::SelectionRect selection;
  DragAxis(anchor.x, cx, geometry.hPos, z, selection.x1, selection.x2);
  DragAxis(anchor.y, cy, geometry.vPos, z, selection.y1, selection.y2);
  return selection;
}

// Moves the dragged corner to the clamped mouse position, redrawing the outline if it moved.
void FollowDrag(HWND window, ViewState& view, int x, int y) {
  const image::SelectionRect before = view.document.selection;
  const image::SelectionRect after = DraggedSelection(view.geometry, view.anchor, x, y);
  if (SameSelection(before, after)) return;
  view.document.selection = after;
  RedrawOutline(window, before, after);
}

// The cursor over client (x, y) when no drag is in progress.
HCURSOR CursorAt(const ViewState& view, int x, int y) {
  if (!HasImage(view) || !IsInsideImage(view.geometry, x, y))
    return LoadCursorW(nullptr, IDC_ARROW);
  return InZoomMode(view) ? ZoomCursor(view) : LoadCursorW(nullptr, IDC_CROSS);
}

// The drag hid the cursor; with the drag ended it comes back without waiting for the mouse
// to move: where the button was released, or where the pointer is when the drag was cut off.
void ShowCursorAgain(const ViewState& view, const POINT* released) {
  POINT mouse;
  if (released != nullptr) {
    mouse = *released;
  } else if (!GetCursorPos(&mouse) || !ScreenToClient(App().view, &mouse)) {
    return;
  }
  SetCursor(CursorAt(view, mouse.x, mouse.y));
}

void StopEdgeScrolling(ViewState& view) {
  if (!view.edgeScrolling) return;
  view.edgeScrolling = false;
  if (App().view) KillTimer(App().view, kEdgeScrollTimer);
}

void FinishDrag(const POINT* released) {
  ViewState& view = *View();
  if (!view.dragging) return;
  view.dragging = false;
  StopEdgeScrolling(view);
  if (GetCapture() == App().view) ReleaseCapture();
  ShowCursorAgain(view, released);
  ShowSelectedPart();
  RepaintHistogram();
  PreviewChanged(PreviewChange::kView);
}

// Past the client area's edge with the button down, the view scrolls on a timer until the
// mouse comes back or the drag ends.
void FollowEdge(HWND window, ViewState& view, int x, int y) {
  view.dragMouse = POINT{x, y};
  const ViewGeometry& geometry = view.geometry;
  const bool outside = x < 0 || y < 0 || x >= geometry.clientW || y >= geometry.clientH;
  if (!outside) {
    StopEdgeScrolling(view);
  } else if (!view.edgeScrolling) {
    view.edgeScrolling = SetTimer(window, kEdgeScrollTimer, kEdgeScrollMilliseconds, nullptr) != 0;
  }
}

void ShowSelectionText(const ViewState& view) {
  SetStatusText(
      SelectionText(view.document.selection, view.document.imageW(), view.document.imageH())
          .c_str());
}

void ShowPixelText(ViewState& view, int x, int y) {
  ViewGeometry& geometry = view.geometry;
  const int z = ZoomPercent(geometry.zoomIndex);
  const int px = ToImage(x, geometry.hPos, z, false);
  const int py = ToImage(y, geometry.vPos, z, false);
  if (px < 0 || py < 0 || px >= view.document.imageW() || py >= view.document.imageH()) return;
  // With the preview on, the read-out looks at the pixel through the filter as well.
  std::string text;
  if (!InspectPreviewPixel(px, py, text)) {
    const std::uint8_t* p = image::ViewPixels(*view.document.current).Row(py) + 3 * px;
    text = PixelText(px, py, p[2], p[1], p[0]);
  }
  SetStatusText(text.c_str());
}

}  // namespace

void OnLeftDown(HWND window, int x, int y) {
  ViewState& view = *View();
  if (!HasImage(view) || !IsInsideImage(view.geometry, x, y)) return;
  if (InZoomMode(view)) {
    ZoomAtPoint(window, x, y, +1);
    return;
  }
  const image::SelectionRect before = view.document.selection;
  const int z = ZoomPercent(view.geometry.zoomIndex);
  const int ix = ToImage(x, view.geometry.hPos, z, false);
  const int iy = ToImage(y, view.geometry.vPos, z, false);
  view.anchor = POINT{x, y};
  view.document.selection = image::SelectionRect{ix, iy, ix, iy};
  RedrawOutline(window, before, view.document.selection);
  SetCapture(window);
  view.dragging = true;
  // While dragging, the read-out at the left follows the mouse; the right part shows the
  // selection again once the drag has ended.
  SetSelectionStatus("");
}

void OnMouseMove(HWND window, int x, int y) {
  ViewState& view = *View();
  if (!HasImage(view)) {
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    return;
  }
  if (!InZoomMode(view) && view.dragging) {
    SetCursor(nullptr);
    FollowDrag(window, view, x, y);
    ShowSelectionText(view);
    FollowEdge(window, view, x, y);
  } else if (IsInsideImage(view.geometry, x, y)) {
    SetCursor(CursorAt(view, x, y));
    ShowPixelText(view, x, y);
  } else {
    SetCursor(CursorAt(view, x, y));
    SetStatusText("");
  }
}

void OnLeftUp(HWND window, int x, int y) {
  ViewState& view = *View();
  if (!view.dragging) return;
  FollowDrag(window, view, x, y);
  const POINT released{x, y};
  FinishDrag(&released);
}

void EndDrag() { FinishDrag(nullptr); }

void ShowPixelUnderMouse() {
  ViewState* view = View();
  POINT mouse;
  if (!view || !HasImage(*view) || view->dragging || !App().view) return;
  if (!GetCursorPos(&mouse) || WindowFromPoint(mouse) != App().view) return;
  if (!ScreenToClient(App().view, &mouse) || !IsInsideImage(view->geometry, mouse.x, mouse.y))
    return;
  ShowPixelText(*view, mouse.x, mouse.y);
}

void OnEdgeScrollTimer(HWND window) {
  ViewState& view = *View();
  if (!view.dragging || !HasImage(view)) {
    StopEdgeScrolling(view);
    return;
  }
  const POINT mouse = view.dragMouse;
  ViewGeometry& geometry = view.geometry;
  const int dx = ClampedScrollDelta(geometry, false, EdgeScrollPixels(mouse.x, geometry.clientW));
  const int dy = ClampedScrollDelta(geometry, true, EdgeScrollPixels(mouse.y, geometry.clientH));
  if (dx == 0 && dy == 0) return;
  // The anchor is a client position: it moves with the image it was pressed on.
  view.anchor.x -= dx;
  view.anchor.y -= dy;
  ScrollView(window, false, dx);
  ScrollView(window, true, dy);
  FollowDrag(window, view, mouse.x, mouse.y);
  ShowSelectionText(view);
}

void OnRightDown(HWND window, int x, int y) {
  ViewState& view = *View();
  if (!HasImage(view) || !IsInsideImage(view.geometry, x, y)) return;
  if (InZoomMode(view)) {
    ZoomAtPoint(window, x, y, -1);
  } else if (!view.dragging) {
    SendMessageW(window, WM_COMMAND, IDM_FILTER, 0);
  }
}

}  // namespace pixmuta::ui
