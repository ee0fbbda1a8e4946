#pragma once
// Messages of the program's own, above WM_APP.

#include <windows.h>

namespace pixmuta::ui {

// To the frame: status texts posted by the filter worker are waiting in PostingWindows.
constexpr UINT kPostedStatusMessage = WM_APP + 1;

}  // namespace pixmuta::ui
