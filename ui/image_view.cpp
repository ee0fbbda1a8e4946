#include "ui/image_view.h"

#include <windowsx.h>

#include <cwchar>
#include <memory>

#include "resources/resource_ids.h"
#include "ui/clipboard_png.h"
#include "ui/dpi.h"
#include "ui/filter_preview.h"
#include "ui/image_view_state.h"
#include "ui/logic/view_commands.h"
#include "ui/memory_guard.h"
#include "ui/recent_menu.h"
#include "ui/window_classes.h"

namespace pixmuta::ui {
namespace {

std::unique_ptr<ViewState> g_view;

LRESULT OnCreate(HWND window) {
  g_view = std::make_unique<ViewState>();
  LoadZoomCursor(*g_view, WindowDpi(window));
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  SendMessageW(window, WM_COMMAND, IDM_SELECT_CURSOR, 0);
  ShowSelectedPart();
  return 0;
}

void OnDestroy() {
  if (!g_view) return;
  // The workers read and write the images: they end before the images go.
  DropPreview();
  // The runner lives inside the state, so it is stopped before both the images and the state
  // itself are released. The reset comes last and turns the accessors to nullptr.
  g_view->runner.Stop();
  image::FreeImage(g_view->document.current);
  image::FreeImage(g_view->document.backup);
  if (g_view->zoomCursor) DestroyCursor(g_view->zoomCursor);
  g_view.reset();
}

void ShowDialog(HWND dialog) {
  if (dialog) ShowWindow(dialog, SW_SHOW);
}

// Asked for again while it is shown, the filter dialog comes forward with its first edit
// focused, ready for a new expression.
void ShowFilterDialog(HWND dialog) {
  if (!dialog) return;
  const bool shown = IsWindowVisible(dialog) != FALSE;
  ShowWindow(dialog, SW_SHOW);
  if (!shown) return;
  SetActiveWindow(dialog);
  SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_RED_EDIT)),
               TRUE);
}

void RunCommand(HWND window, int id) {
  ViewState& view = *g_view;
  if (IsViewCommandIgnored(id, HasImage(view), view.document.running.load(), view.dragging)) return;
  switch (id) {
    case IDM_APPLY_ZOOM: ApplyZoom(window); break;
    case IDM_ZOOM_POPUP: ShowZoomPopup(window); break;
    case IDM_OPEN_PATH: OpenPath(window); break;
    case IDM_OPEN: ChooseAndOpen(window); break;
    case IDM_SAVE: SaveInPlace(window); break;
    case IDM_SAVE_AS: SaveAs(window); break;
    case IDM_FILTER: ShowFilterDialog(App().filterDialog); break;
    case IDM_HISTOGRAM: ShowDialog(App().histogramDialog); break;
    case IDM_OPEN_REFERENCES: ChooseReferenceImages(); break;
    case IDM_UNDO: UndoChange(window); break;
    case IDM_REDO: RedoChange(window); break;
    case IDM_COPY: CopySelection(window); break;
    case IDM_PASTE: PasteImage(window); break;
    case IDM_SELECT_CURSOR:
    case IDM_ZOOM_CURSOR: SetCursorMode(id); break;
    case IDM_CLOSE: CloseImage(window); break;
    case IDM_ZOOM_FIT: ZoomToFit(window); break;
    case IDM_ZOOM_IN: ZoomStep(window, +1); break;
    case IDM_ZOOM_OUT: ZoomStep(window, -1); break;
    case IDM_ZOOM_ACTUAL: ZoomToActualSize(window); break;
    case IDM_SELECT_ALL: SelectAll(window); break;
    case IDM_SELECT_NONE: ClearSelection(window); break;
    default:
      if (id >= IDM_ZOOM_FIRST && id <= IDM_ZOOM_LAST) SetZoomLevel(window, id - IDM_ZOOM_FIRST);
      if (id >= IDM_RECENT_FIRST && id <= IDM_RECENT_LAST)
        OpenRecentFile(window, id - IDM_RECENT_FIRST);
      break;
  }
}

// Any command may have changed what can be undone.
void OnCommand(HWND window, int id) {
  RunCommand(window, id);
  UpdateUndoButton();
}

LRESULT ImageViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!g_view && message != WM_CREATE) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: return OnCreate(window);
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_COMMAND: OnCommand(window, LOWORD(wParam)); return 0;
    case WM_SIZE: OnSize(window); return 0;
    case WM_PAINT: OnPaint(window); return 0;
    case WM_ERASEBKGND: return 1;  // the paint fills what the image leaves free
    case WM_HSCROLL: OnScroll(window, SB_HORZ, LOWORD(wParam)); return 0;
    case WM_VSCROLL: OnScroll(window, SB_VERT, LOWORD(wParam)); return 0;
    case WM_LBUTTONDOWN: OnLeftDown(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_MOUSEMOVE: OnMouseMove(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONUP: OnLeftUp(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_RBUTTONDOWN: OnRightDown(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_CAPTURECHANGED: EndDrag(); return 0;
    // The PNG that Copy offered, made when a program asks for it.
    case WM_RENDERFORMAT:
      if (wParam == PngClipboardFormat()) RenderPng();
      return 0;
    case WM_RENDERALLFORMATS: RenderAllPng(window); return 0;
    case WM_DESTROYCLIPBOARD: DropOfferedPng(); return 0;
    case WM_TIMER:
      if (wParam == kEdgeScrollTimer) OnEdgeScrollTimer(window);
      return 0;
    // Never to the default procedure, which hands the wheel to the frame, which hands it here.
    case WM_MOUSEWHEEL: OnWheel(window, wParam, lParam, false); return 0;
    case WM_MOUSEHWHEEL: OnWheel(window, wParam, lParam, true); return 0;
    case WM_KEYDOWN: OnKeyDown(window, wParam); return 0;
    case WM_SETCURSOR:
      // Inside the client area the mouse handlers choose the cursor.
      if (LOWORD(lParam) == HTCLIENT) return TRUE;
      return DefWindowProcW(window, message, wParam, lParam);
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

ViewState* View() { return g_view.get(); }

// Both copies must be there; one without the other counts as no image.
bool HasImage(const ViewState& view) { return view.document.current && view.document.backup; }

bool RegisterImageViewClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = kWindowClassStyle;
  windowClass.lpfnWndProc = GuardedWindowProc<ImageViewProc>;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = BackgroundBrush();
  windowClass.lpszMenuName = kMenuName;
  windowClass.lpszClassName = kImageViewClass;
  // A second start in one process (the GUI tests) finds the class registered.
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The pointer leads into g_view and dies with it, so callers should fetch it anew rather than keep
// it.
filter::DocumentState* ViewDocument() { return g_view ? &g_view->document : nullptr; }

filter::FilterRunner* ViewRunner() { return g_view ? &g_view->runner : nullptr; }

bool ViewDragging() { return g_view && g_view->dragging; }

void SetViewPath(const wchar_t* path) {
  if (!g_view) return;
  // wcsncpy writes no terminator when the path fills the space, so the last element is set by
  // hand. A longer path is cut to kPathSize - 1 characters without notice.
  std::wcsncpy(g_view->path, path, kPathSize - 1);
  g_view->path[kPathSize - 1] = L'\0';
}

}  // namespace pixmuta::ui
