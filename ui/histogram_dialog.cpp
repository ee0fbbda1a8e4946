#include "ui/histogram_dialog.h"

#include "filter/document_state.h"
#include "filter/histogram.h"
#include "resources/resource_ids.h"
#include "ui/dialog_placement.h"
#include "ui/dpi.h"
#include "ui/histogram_drawing.h"
#include "ui/image_view.h"
#include "ui/memory_guard.h"
#include "ui/settings_store.h"
#include "ui/win_text.h"

namespace pixmuta::ui {
namespace {

// cumulativeMode lives in the dialog's user word: 0 or 1.
bool CumulativeMode(HWND dialog) { return GetWindowLongPtrW(dialog, DWLP_USER) != 0; }

void SetCumulativeMode(HWND dialog, bool cumulative) {
  SetWindowLongPtrW(dialog, DWLP_USER, cumulative ? 1 : 0);
}

bool ImageOpen() {
  const filter::DocumentState* document = ViewDocument();
  return document != nullptr && document->current != nullptr;
}

// Covers the control's client area with the brush.
void ClearControl(HWND control, HDC dc, HBRUSH brush) {
  RECT client;
  GetClientRect(control, &client);
  FillRect(dc, &client, brush);
}

BOOL OnInitDialog(HWND dialog) {
  SetCumulativeMode(dialog, false);
  SetFocus(GetDlgItem(dialog, IDC_CUMULATIVE));
  return FALSE;  // the focus is set
}

BOOL OnPaint(HWND dialog) {
  HBRUSH brush = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  const bool open = ImageOpen();
  filter::HistogramFigures figures;

  HWND graph = GetDlgItem(dialog, IDC_GRAPH);
  UpdateWindow(graph);
  HDC graphDc = GetDC(graph);
  ClearControl(graph, graphDc, brush);
  if (open) figures = DrawHistogram(graphDc, CumulativeMode(dialog), WindowDpi(graph));
  ReleaseDC(graph, graphDc);

  HWND info = GetDlgItem(dialog, IDC_HISTOGRAM_INFO);
  UpdateWindow(info);
  HDC infoDc = GetDC(info);
  ClearControl(info, infoDc, brush);
  ReleaseDC(info, infoDc);
  if (open) {
    char text[filter::kHistogramTextSize];
    filter::FormatHistogramText(figures, text, sizeof text);
    SetWindowTextSjis(info, text);
  }
  return FALSE;  // the default handling validates the dialog
}

BOOL OnCommand(HWND dialog, WPARAM wParam) {
  switch (LOWORD(wParam)) {
    case IDC_CUMULATIVE:
      SetCumulativeMode(dialog, !CumulativeMode(dialog));
      // No erase is asked for, because OnPaint fills both controls itself.
      InvalidateRect(dialog, nullptr, FALSE);
      break;
    case IDCANCEL:
      // Hidden, not destroyed: the mode and the check box stay as they are.
      ShowWindow(dialog, SW_HIDE);
      break;
    default: break;
  }
  return TRUE;
}

INT_PTR HistogramDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    case WM_PAINT: return OnPaint(dialog);
    case WM_COMMAND: return OnCommand(dialog, wParam);
    case WM_WINDOWPOSCHANGING:
      PlaceModelessDialog(dialog, ModelessDialog::kHistogram,
                          *reinterpret_cast<WINDOWPOS*>(lParam));
      return FALSE;
    case WM_DPICHANGED:
      // The dialog manager scales the template's controls; the plot follows at its next paint.
      RememberDpi(dialog, LOWORD(wParam));
      InvalidateRect(dialog, nullptr, FALSE);
      return FALSE;
    case WM_DESTROY:
      KeepModelessPlace(dialog, AppSettings().histogramDialog);
      ForgetModelessPlace(dialog);
      ForgetDpi(dialog);
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

HWND CreateHistogramDialog(HINSTANCE instance, HWND owner) {
  const HWND dialog =
      CreateDialogW(instance, L"DLG_HISTOGRAM", owner, GuardedDialogProc<HistogramDialogProc>);
  if (dialog && AppSettings().histogramDialog)
    RestoreModelessPlace(dialog, *AppSettings().histogramDialog);
  return dialog;
}

}  // namespace pixmuta::ui
