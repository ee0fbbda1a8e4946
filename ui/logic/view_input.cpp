#include "ui/logic/view_input.h"

#include <algorithm>
#include <climits>

#include "ui/logic/view_commands.h"

namespace pixmuta::ui {

WheelAction WheelActionFor(bool sideways, bool shift, bool control, bool hasImage, bool dragging) {
  if (!hasImage || dragging) return WheelAction::kNone;
  if (sideways) return WheelAction::kScrollRight;
  // Control is tested before shift, so with both held the wheel zooms or does nothing; a refused
  // zoom never falls back to scrolling.
  if (control) {
    const bool refused = IsViewCommandIgnored(IDM_ZOOM_FIRST, hasImage, false, dragging);
    return refused ? WheelAction::kNone : WheelAction::kZoom;
  }
  return shift ? WheelAction::kScrollRight : WheelAction::kScrollDown;
}

long long WheelNotchPixels(long long lines, int pagePixels) {
  if (lines < 0) return pagePixels > 0 ? pagePixels : 0;
  // The setting is a count of lines; a huge one still moves no more than the range allows.
  constexpr long long kMostLines = 1 << 20;
  // At most 1048576 * 16 = 16777216 pixels, so Take can multiply it by any int delta without
  // overflow.
  return (lines < kMostLines ? lines : kMostLines) * kScrollLinePixels;
}

long long WheelTurns::Take(int delta, long long unitsPerNotch) {
  if (delta == 0 || unitsPerNotch <= 0) return 0;
  if ((delta > 0) != (rest_ > 0) && rest_ != 0) rest_ = 0;
  // At 1 unit a notch, four deltas of 30 leave 30, 60 and 90, then reach 120 and return 1.
  rest_ += static_cast<long long>(delta) * unitsPerNotch;
  const long long units = rest_ / kWheelNotch;  // toward zero: the rest keeps delta's sign
  rest_ -= units * kWheelNotch;
  return units;
}

int ClampedScrollDelta(const ViewGeometry& view, bool vertical, long long delta) {
  if (!view.hasImage) return 0;
  const long long pos = vertical ? view.vPos : view.hPos;
  long long max = vertical ? view.vMax : view.hMax;
  if (max < 0) max = 0;
  if (delta < -pos) delta = -pos;
  // Applied last, so a position beyond the range is pulled back: pos 50, max 30 and delta 0 give
  // -20.
  if (delta > max - pos) delta = max - pos;
  return static_cast<int>(delta);
}

int EdgeScrollPixels(int v, int client) {
  const long long page = client > 0 ? client : 1;
  long long beyond = 0;
  if (v < 0) {
    beyond = -static_cast<long long>(v);
  } else if (v >= client) {
    beyond = static_cast<long long>(v) - client + 1;
  } else {
    return 0;
  }
  const long long step = std::min(kScrollLinePixels + beyond, page);
  return static_cast<int>(v < 0 ? -step : step);
}

KeyScroll KeyScrollFor(const ViewGeometry& view, ViewKey key, bool dragging) {
  KeyScroll scroll;
  if (!view.hasImage || dragging) return scroll;
  switch (key) {
    case ViewKey::kLeft:
    case ViewKey::kRight:
      scroll.vertical = false;
      scroll.delta = ClampedScrollDelta(
          view, false, key == ViewKey::kLeft ? -kScrollLinePixels : kScrollLinePixels);
      break;
    case ViewKey::kUp:
    case ViewKey::kDown:
      scroll.delta = ClampedScrollDelta(
          view, true, key == ViewKey::kUp ? -kScrollLinePixels : kScrollLinePixels);
      break;
    case ViewKey::kPageUp:
      scroll.delta = ScrollDelta(view, true, ScrollRequest::kPageBack, 0);
      break;
    case ViewKey::kPageDown:
      scroll.delta = ScrollDelta(view, true, ScrollRequest::kPageForward, 0);
      break;
    case ViewKey::kHome: scroll.delta = ScrollDelta(view, true, ScrollRequest::kToStart, 0); break;
    case ViewKey::kEnd: scroll.delta = ScrollDelta(view, true, ScrollRequest::kToEnd, 0); break;
  }
  return scroll;
}

}  // namespace pixmuta::ui
