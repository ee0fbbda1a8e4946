#pragma once
// The histogram dialog (modeless, from DLG_HISTOGRAM): the level curves of the selection,
// recounted at every paint.

#include <windows.h>

namespace pixmuta::ui {

// Created hidden at start-up; IDM_HISTOGRAM shows it.
HWND CreateHistogramDialog(HINSTANCE instance, HWND owner);

}  // namespace pixmuta::ui
