#pragma once
// The toolbar's pictures at the monitor's DPI: drawn at 16, 24 and 32 pixels, the nearest
// size is taken, and the buttons are sized to fit it.

#include <windows.h>

namespace pixmuta::ui {

// Gives the toolbar the pictures for dpi, in place of those it had.
void SetToolbarPictures(HWND toolbar, HINSTANCE instance, int dpi);
// Before the toolbar goes: the pictures it was given.
void ReleaseToolbarPictures(HWND toolbar);

}  // namespace pixmuta::ui
