#pragma once
// The single status line of the program. Call on the user-interface thread only; the
// filter worker goes through PostingWindows.

namespace pixmuta::ui {

void SetStatusText(const char* text);  // Shift-JIS

}  // namespace pixmuta::ui
