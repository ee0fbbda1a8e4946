#pragma once
// What the mouse wheel and the scrolling keys ask of the image view: which way it scrolls
// or zooms and how far. Wheels that click in notches and touch pads that turn in small
// pieces are both added up here.

#include "ui/logic/view_geometry.h"

namespace pixmuta::ui {

constexpr int kWheelNotch = 120;       // one click of a wheel (the system's WHEEL_DELTA)
constexpr int kScrollLinePixels = 16;  // one line of the wheel or one arrow key, in view pixels

enum class WheelAction { kNone, kScrollDown, kScrollRight, kZoom };

// What a wheel message asks for. sideways: the sideways wheel (a tilted wheel, a touch pad's
// sideways swipe), which always scrolls sideways; otherwise Ctrl zooms and Shift scrolls
// sideways. Nothing without an image or while a selection is dragged, and no zoom where the
// zoom commands are refused.
WheelAction WheelActionFor(bool sideways, bool shift, bool control, bool hasImage, bool dragging);

// The view pixels one notch scrolls: lines lines of kScrollLinePixels, or pagePixels when
// lines is negative (the system's "one screen at a time"); 0 when lines is 0.
long long WheelNotchPixels(long long lines, int pagePixels);

// The turns of one wheel, added up until they make whole units.
class WheelTurns {
 public:
  // delta: the message's turn in 1/120 notches, positive away from the user or to the
  // right; unitsPerNotch: what one notch is worth (pixels, or 1 for zoom steps). Returns the
  // whole units made so far, signed like delta, and keeps the rest; a turn the other way
  // first drops the rest of the old direction.
  long long Take(int delta, long long unitsPerNotch);
  void Reset() { rest_ = 0; }

 private:
  long long rest_ = 0;  // in 1/120 units
};

// delta limited to what the scroll range allows: -pos..max-pos of hPos (vertical false)
// or vPos; 0 without an image.
int ClampedScrollDelta(const ViewGeometry& view, bool vertical, long long delta);

// A selection dragged past the client area's edge scrolls the view on a timer. v: the
// mouse's client coordinate on one axis, client: the area's size on it. What one tick asks
// for: 0 while the mouse is inside, else kScrollLinePixels and the distance beyond the
// edge, at most the client size, toward the side the mouse is on. ClampedScrollDelta then
// keeps it within the scroll range.
int EdgeScrollPixels(int v, int client);

// The keys that scroll the view.
enum class ViewKey { kLeft, kRight, kUp, kDown, kPageUp, kPageDown, kHome, kEnd };

struct KeyScroll {
  bool vertical = true;
  int delta = 0;  // the change of vPos or hPos; 0: nothing moves
};
// An arrow moves kScrollLinePixels its way, Page Up and Page Down a client height, Home
// to the top and End to the bottom, all within the scroll range. Nothing without an image
// or while a selection is dragged.
KeyScroll KeyScrollFor(const ViewGeometry& view, ViewKey key, bool dragging);

}  // namespace pixmuta::ui
