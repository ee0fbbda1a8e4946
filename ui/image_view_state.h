#pragma once
// The image view's own record and the small steps its message handlers share. The record
// exists from WM_CREATE to WM_DESTROY; there is one view in the program.

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "filter/document_state.h"
#include "filter/filter_run.h"
#include "image/image_codecs.h"
#include "ui/app.h"
#include "ui/logic/file_types.h"
#include "ui/logic/shrink_block.h"
#include "ui/logic/view_geometry.h"
#include "ui/logic/view_input.h"
#include "ui/posting_windows.h"

namespace pixmuta::ui {

constexpr int kPathSize = 260;

struct ViewState {
  filter::DocumentState document;
  // Declared after the document: it is destroyed first and joins a running worker.
  filter::FilterRunner runner{document, AppMachine(), AppPostingWindows()};
  ViewGeometry geometry;
  wchar_t path[kPathSize] = {};
  // The format the open file's bytes are in, when the program writes it; none for an image
  // made in memory, and for a file of a format it only reads.
  std::optional<image::WriteFormat> fileFormat;
  bool dragging = false;  // the left button is down in selection mode and the mouse is captured
  POINT anchor = {0, 0};
  POINT dragMouse = {0, 0};      // where the mouse was last seen during the drag
  bool edgeScrolling = false;    // the timer that scrolls while the mouse is past an edge runs
  HCURSOR zoomCursor = nullptr;  // from "CUR_ZOOM"; the arrow when the resource is missing
  ShrunkBlock shrunk;            // what the paint below 100 % draws, kept between paints
  // The parts of wheel notches not yet acted on: up and down, sideways, zoom.
  WheelTurns wheelDown, wheelRight, wheelZoom;
  // The names of document.others, the reference images, in their order.
  std::vector<std::wstring> otherNames;
};

// The record of the live view, nullptr before its creation and after its destruction.
ViewState* View();
bool HasImage(const ViewState& view);

// Commands of the view (image_view_files.cpp).
void OpenPath(HWND window);
// Shows an image made in memory (a pasted one) by the open sequence: no file yet, modified.
// nullptr, or no room for its backup copy, shows "メモリが足りません" and leaves no image.
void OpenMadeImage(HWND window, image::ImagePtr image);
void ChooseAndOpen(HWND window);
// The filter string of the Open dialogs for these types.
std::wstring DialogFilter(const std::vector<FileTypeEntry>& entries);
// The error box of a failed open: message, then the file's name and why.
void ShowOpenFailure(const char* message, const std::filesystem::path& path,
                     const std::string& problem);
// 参照画像を開く (image_view_references.cpp): one or more images the filters read as images
// 1, 2, ..., chosen in the Open dialog; and the removal of one of them (index from 0).
void ChooseReferenceImages();
void RemoveReferenceImage(int index);
bool SaveAs(HWND window);  // true when the image was written
// 上書き保存 (image_view_save.cpp): the open file in its own format, or else Save as.
bool SaveInPlace(HWND window);
// Writes the image to path in format, the windows painted meanwhile; on success the open
// file is path, unmodified. A failure shows "ファイルの保存に失敗しました".
bool SaveImage(const std::filesystem::path& path, image::WriteFormat format);
void CloseImage(HWND window);
// After Undo or Redo put another image in place: its size, zoom, title and paint.
void ShowExchangedImage(HWND window);

// Undo and Redo through the document's history (image_view_history.cpp).
void UndoChange(HWND window);
void RedoChange(HWND window);

// The clipboard (image_view_clipboard.cpp, image_view_paste.cpp).
void CopySelection(HWND window);
// The clipboard's image as a new image without a file, by the open sequence.
void PasteImage(HWND window);

// Zoom, title, menus and cursors (image_view_zoom.cpp).
void ApplyZoom(HWND window);
void SetZoomLevel(HWND window, int zoomIndex);
void ZoomAtPoint(HWND window, int x, int y, int delta);
void ShowZoomPopup(HWND window);
// The zoom keys and ｳｨﾝﾄﾞｳに合わせる: a step in or out, or 100 %, about the middle of what
// is shown; or the largest level at which the whole image fits the view.
void ZoomStep(HWND window, int delta);
void ZoomToActualSize(HWND window);
void ZoomToFit(HWND window);
void SetCursorMode(int mode);
void UpdateTitle();

// Layout and scrolling (image_view_scroll.cpp).
void Relayout(HWND window);
void OnSize(HWND window);
void OnScroll(HWND window, int bar, int request);
// Moves vPos (vertical) or hPos by delta, already within the scroll range, and repaints.
void ScrollView(HWND window, bool vertical, int delta);

// The wheel and the keys (image_view_wheel.cpp, image_view_keys.cpp). sideways: the
// sideways wheel's message. The frame hands both on to the view.
void OnWheel(HWND window, WPARAM wParam, LPARAM lParam, bool sideways);
void OnKeyDown(HWND window, WPARAM key);

// The zoom cursor for the DPI, in place of the one the view had (image_view_cursor.cpp).
void LoadZoomCursor(ViewState& view, int dpi);

// Painting (image_view_paint.cpp).
void OnPaint(HWND window);
void DrawOutline(HWND window, HDC dc, const image::SelectionRect& selection);
void RedrawOutline(HWND window, const image::SelectionRect& before,
                   const image::SelectionRect& after);
void RepaintView(HWND window);
void RepaintHistogram();

// The mouse (image_view_mouse.cpp).
void OnLeftDown(HWND window, int x, int y);
void OnMouseMove(HWND window, int x, int y);
void OnLeftUp(HWND window, int x, int y);
void OnRightDown(HWND window, int x, int y);
// Ends a drag in progress: the button went up, or the capture was taken away.
void EndDrag();
// The read-out of the pixel under the mouse shown again (a new preview computed while the
// mouse stays still); nothing when the mouse is not over the image or a drag is on.
void ShowPixelUnderMouse();
// A tick of the timer that scrolls the view while a drag is past the client area's edge.
constexpr UINT_PTR kEdgeScrollTimer = 1;
void OnEdgeScrollTimer(HWND window);

// The selection (image_view_select.cpp): all of the image, or none, and the selected part's
// read-out at the status bar's right, shown again for the present selection.
void SelectAll(HWND window);
void ClearSelection(HWND window);
void ShowSelectedPart();

}  // namespace pixmuta::ui
