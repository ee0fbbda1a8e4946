#pragma once
// The frame at the monitor's DPI: the toolbar's pictures, the status bar's font and the
// view's cursor follow WM_DPICHANGED, and the frame takes the rectangle Windows suggests.

#include <windows.h>

namespace pixmuta::ui {

// At WM_DPICHANGED: wParam's DPI and lParam's suggested rectangle.
void FollowFrameDpi(HWND frame, int dpi, const RECT* suggested);
// At WM_DESTROY of the frame: what FollowFrameDpi and the toolbar's creation made.
void ReleaseFrameDpi(HWND frame);

}  // namespace pixmuta::ui
