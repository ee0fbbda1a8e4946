#pragma once
// Where the dialogs open: over the frame, never off the work area, and, once the user has
// moved a modeless dialog, where the user left it.

namespace pixmuta::ui {

// A rectangle in screen pixels; right and bottom lie just outside it.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

bool operator==(const ScreenRect& a, const ScreenRect& b);
bool operator!=(const ScreenRect& a, const ScreenRect& b);

// The gap between a modeless dialog and the edges of the image view at 96 DPI; the
// placements take it scaled to the frame's DPI.
constexpr int kDialogMargin = 8;

// A rectangle of size width x height centred on anchor (halves rounded toward the top left).
ScreenRect CentredOn(const ScreenRect& anchor, int width, int height);

// Moved the least distance that puts it inside the work area. One larger than the work area
// keeps its top-left corner inside it, so that its caption can still be reached.
ScreenRect KeptOn(const ScreenRect& rect, const ScreenRect& workArea);

// The modeless dialogs beside the image: the filter dialog at the top right of the view,
// the histogram at its bottom right, or, in a view too short for both, just below where the
// filter dialog goes. Both are kept on the work area.
ScreenRect FilterDialogPlace(const ScreenRect& view, int width, int height,
                             const ScreenRect& workArea, int margin = kDialogMargin);
ScreenRect HistogramDialogPlace(const ScreenRect& view, int width, int height, int filterHeight,
                                const ScreenRect& workArea, int margin = kDialogMargin);

// Where a modeless dialog is shown. placedAt is where it was last put by the program (null
// before its first showing). A dialog still there goes to its place by the frame again, as
// the frame may have moved; one the user has moved stays where it is (kept on the work area).
ScreenRect ShownModelessAt(const ScreenRect& current, const ScreenRect* placedAt,
                           const ScreenRect& byFrame, const ScreenRect& workArea);

}  // namespace pixmuta::ui
