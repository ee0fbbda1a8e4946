// Zoom, cursor mode, the title and the check marks of the view's menus and toolbar.

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "resources/resource_ids.h"
#include "ui/filter_preview.h"
#include "ui/image_view_state.h"
#include "ui/logic/view_texts.h"
#include "ui/win_text.h"

namespace pixmuta::ui {
namespace {

constexpr int kViewMenu = 2;    // "表示" among the frame's pop-ups
constexpr int kZoomMenu = 0;    // its zoom levels
constexpr int kCursorMenu = 1;  // its cursor modes
// One menu position for each of the commands 40050 to 40062; zoomIndex, 0 to 12, serves directly
// as the position.
constexpr int kZoomLevels = 13;

// Found by position, so moving a pop-up means changing the constants above. Gives nullptr while
// there is no frame or menu; the handle still belongs to the menu bar and must not be destroyed.
HMENU ViewSubMenu(int position) {
  HMENU menu = App().frame ? GetMenu(App().frame) : nullptr;
  HMENU viewMenu = menu ? GetSubMenu(menu, kViewMenu) : nullptr;
  return viewMenu ? GetSubMenu(viewMenu, position) : nullptr;
}

// Windows keeps each mark on its own, so all are cleared first: with count 13 and position 5,
// items 0 to 12 lose theirs, then 5 gets one.
void CheckOnly(HMENU menu, int count, int checkedPosition) {
  if (!menu) return;
  for (int i = 0; i < count; ++i) CheckMenuItem(menu, i, MF_BYPOSITION | MF_UNCHECKED);
  CheckMenuItem(menu, checkedPosition, MF_BYPOSITION | MF_CHECKED);
}

}  // namespace

void ApplyZoom(HWND window) {
  ViewGeometry& geometry = View()->geometry;
  ZoomedSize(geometry);
  // The zeros carry no size: OnSize takes none, and Relayout reads the client area itself.
  SendMessageW(window, WM_SIZE, 0, 0);
  ZoomPercent(geometry.zoomIndex);
  CheckOnly(ViewSubMenu(kZoomMenu), kZoomLevels, geometry.zoomIndex);
  PreviewChanged(PreviewChange::kView);
}

void SetZoomLevel(HWND window, int zoomIndex) {
  // Stored before the message, since ApplyZoom takes the level from the geometry.
  View()->geometry.zoomIndex = zoomIndex;
  SendMessageW(window, WM_COMMAND, IDM_APPLY_ZOOM, 0);
  UpdateTitle();
  RepaintView(window);
}

void ZoomAtPoint(HWND window, int x, int y, int delta) {
  // The overload on the geometry works out the step; when it returns false, nothing is laid out or
  // repainted.
  if (!ZoomAtPoint(View()->geometry, x, y, delta)) return;
  SendMessageW(window, WM_COMMAND, IDM_APPLY_ZOOM, 0);
  UpdateTitle();
  RepaintView(window);
}

void ZoomStep(HWND window, int delta) {
  if (!ZoomAtCentre(View()->geometry, delta)) return;
  SendMessageW(window, WM_COMMAND, IDM_APPLY_ZOOM, 0);
  UpdateTitle();
  RepaintView(window);
}

void ZoomToActualSize(HWND window) {
  ZoomStep(window, kDefaultZoomIndex - View()->geometry.zoomIndex);
}

void ZoomToFit(HWND window) {
  ViewGeometry& geometry = View()->geometry;
  // The area the view has once its scroll bars are gone, as they are when the image fits.
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  const int areaW = geometry.clientW + ((style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  const int areaH = geometry.clientH + ((style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0);
  geometry.zoomIndex = FitZoomIndex(geometry.imageW, geometry.imageH, areaW, areaH);
  geometry.hPos = geometry.vPos = 0;
  // Hidden first, the bars are laid out for the new size in the whole area: otherwise one
  // shown now could keep the other, when only their own width stops the image fitting.
  ZoomedSize(geometry);
  ShowScrollBar(window, SB_BOTH, FALSE);
  SetZoomLevel(window, geometry.zoomIndex);
}

void ShowZoomPopup(HWND window) {
  (void)window;
  HMENU menu = ViewSubMenu(kZoomMenu);
  if (!menu) return;
  POINT cursor;
  GetCursorPos(&cursor);
  // The choice goes to the frame, which sends it on as IDM_ZOOM_FIRST..IDM_ZOOM_LAST.
  TrackPopupMenu(menu, TPM_LEFTBUTTON, cursor.x, cursor.y, 0, App().frame, nullptr);
}

void SetCursorMode(int mode) {
  View()->geometry.cursorMode = mode;
  HMENU menu = ViewSubMenu(kCursorMenu);
  if (menu) {
    CheckMenuItem(menu, 0, MF_BYPOSITION | MF_UNCHECKED);
    CheckMenuItem(menu, 1, MF_BYPOSITION | MF_UNCHECKED);
    // mode is a command identifier, unlike the positions 0 and 1 cleared above; the toolbar button
    // is addressed by the same one.
    CheckMenuItem(menu, mode, MF_BYCOMMAND | MF_CHECKED);
  }
  if (App().toolbar) SendMessageW(App().toolbar, TB_CHECKBUTTON, mode, MAKELPARAM(TRUE, 0));
}

void UpdateTitle() {
  if (!App().frame) return;
  const ViewState& view = *View();
  std::string title;
  if (HasImage(view)) {
    int zoomIndex = view.geometry.zoomIndex;
    title = ViewTitle(SjisFromWide(view.path), view.document.imageW(), view.document.imageH(),
                      ZoomPercent(zoomIndex));
  } else {
    title = ViewTitle();
  }
  SetWindowTextSjis(App().frame, title.c_str());
}

}  // namespace pixmuta::ui
