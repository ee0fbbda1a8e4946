#pragma once
// The DPI of the monitor a window is on, and the system's sizes for a DPI. Windows 10's
// per-monitor functions are looked up at run time; without them the screen's one DPI
// stands for every monitor.

#include <windows.h>

#include "ui/logic/dpi_scale.h"

namespace pixmuta::ui {

// The DPI the window's top-level window was last given by WM_DPICHANGED, else what Windows
// says for the window, else the screen's logical pixels per inch.
int WindowDpi(HWND window);
// At WM_DPICHANGED of a top-level window: its DPI from now on.
void RememberDpi(HWND topLevel, int dpi);
// At WM_DESTROY of a top-level window that was given a DPI.
void ForgetDpi(HWND topLevel);

// GetSystemMetrics for the DPI (the screen's value scaled where Windows cannot say).
int SystemMetricForDpi(int index, int dpi);
// The status bar's font for the DPI, made from the system's choice; the caller deletes it.
HFONT CreateStatusFontForDpi(int dpi);

}  // namespace pixmuta::ui
