#pragma once
// The single status line of the program. Call on the user-interface thread only; the
// filter worker goes through PostingWindows.

namespace pixmuta::ui {

void SetStatusText(const char* text);  // Shift-JIS

// The selected part's read-out, kept at the right end of the line while the other texts
// come and go at its left; an empty text takes that part away.
void SetSelectionStatus(const char* text);  // Shift-JIS
// Lays the line's parts out again for the status bar's present width.
void LayoutStatusParts();

}  // namespace pixmuta::ui
