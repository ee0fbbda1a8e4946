#pragma once
// Sizes drawn at 96 DPI, scaled to the DPI of the monitor a window is on.

namespace pixmuta::ui {

// The DPI the program's pixel sizes are given for.
constexpr int kBaseDpi = 96;

// value x dpi / 96, rounded to the nearest pixel (halves away from zero); a DPI of 0 or
// less counts as 96.
int ScaledForDpi(int value, int dpi);

// The toolbar's pictures are drawn at 16, 24 and 32 pixels: the size nearest to 16 pixels
// scaled to dpi (a tie goes to the larger picture; beyond 32, the largest).
int ToolbarPictureSize(int dpi);

}  // namespace pixmuta::ui
