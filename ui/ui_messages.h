#pragma once
// Messages of the program's own, above WM_APP.

#include <windows.h>

namespace pixmuta::ui {

// To the frame: status texts posted by the filter worker are waiting in PostingWindows.
constexpr UINT kPostedStatusMessage = WM_APP + 1;
// To the filter dialog: the preview computation of generation wParam has finished.
constexpr UINT kPreviewFinishedMessage = WM_APP + 2;

}  // namespace pixmuta::ui
