#include "ui/status_bar.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "ui/app.h"
#include "ui/win_text.h"

namespace pixmuta::ui {
namespace {

constexpr int kSelectionPart = 1;

std::wstring g_selection;  // the right part's text; empty: the line has one part

// The right part's width: its text in the bar's font, the part's borders, and the size
// grip that the last part also holds.
int SelectionPartWidth(HWND bar) {
  HDC dc = GetDC(bar);
  HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(bar, WM_GETFONT, 0, 0)));
  SIZE size = {};
  GetTextExtentPoint32W(dc, g_selection.c_str(), static_cast<int>(g_selection.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(bar, dc);
  return size.cx + 4 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL);
}

}  // namespace

void SetStatusText(const char* text) {
  if (!App().statusBar) return;
  SendMessageW(App().statusBar, SB_SETTEXTW, 0,
               reinterpret_cast<LPARAM>(WideFromSjis(text).c_str()));
}

void SetSelectionStatus(const char* text) {
  g_selection = WideFromSjis(text);
  LayoutStatusParts();
}

void LayoutStatusParts() {
  HWND bar = App().statusBar;
  if (!bar) return;
  if (g_selection.empty()) {
    int edges[1] = {-1};
    SendMessageW(bar, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(edges));
    return;
  }
  RECT client = {};
  GetClientRect(bar, &client);
  int edges[2] = {std::max<int>(0, client.right - SelectionPartWidth(bar)), -1};
  SendMessageW(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
  SendMessageW(bar, SB_SETTEXTW, kSelectionPart, reinterpret_cast<LPARAM>(g_selection.c_str()));
}

}  // namespace pixmuta::ui
