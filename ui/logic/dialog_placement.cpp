#include "ui/logic/dialog_placement.h"

namespace pixmuta::ui {
namespace {

ScreenRect Sized(int left, int top, int width, int height) {
  return ScreenRect{left, top, left + width, top + height};
}

// The start of a span of length size placed at start and kept within [low, high).
int KeptWithin(int start, int size, int low, int high) {
  // The low edge is tested last so that it wins for an oversized span: within [0, 1920), size 300
  // at 1900 moves to 1620, while size 2000 at 0 first goes to -80, then back to 0.
  if (start + size > high) start = high - size;
  if (start < low) start = low;
  return start;
}

}  // namespace

bool operator==(const ScreenRect& a, const ScreenRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool operator!=(const ScreenRect& a, const ScreenRect& b) { return !(a == b); }

ScreenRect CentredOn(const ScreenRect& anchor, int width, int height) {
  // Halves of the differences, not of the sums, so that no coordinate overflows.
  const int left = anchor.left + (anchor.width() - width) / 2;
  const int top = anchor.top + (anchor.height() - height) / 2;
  return Sized(left, top, width, height);
}

ScreenRect KeptOn(const ScreenRect& rect, const ScreenRect& workArea) {
  const int left = KeptWithin(rect.left, rect.width(), workArea.left, workArea.right);
  const int top = KeptWithin(rect.top, rect.height(), workArea.top, workArea.bottom);
  return Sized(left, top, rect.width(), rect.height());
}

ScreenRect FilterDialogPlace(const ScreenRect& view, int width, int height,
                             const ScreenRect& workArea, int margin) {
  const ScreenRect place = Sized(view.right - margin - width, view.top + margin, width, height);
  return KeptOn(place, workArea);
}

ScreenRect HistogramDialogPlace(const ScreenRect& view, int width, int height, int filterHeight,
                                const ScreenRect& workArea, int margin) {
  const int left = view.right - margin - width;
  int top = view.bottom - margin - height;
  const int belowFilter = view.top + margin + filterHeight + margin;
  if (top < belowFilter) top = belowFilter;
  return KeptOn(Sized(left, top, width, height), workArea);
}

ScreenRect ShownModelessAt(const ScreenRect& current, const ScreenRect* placedAt,
                           const ScreenRect& byFrame, const ScreenRect& workArea) {
  // All four edges are compared, so a changed size counts as moved too. The null test must stay
  // first, as placedAt is dereferenced after it.
  if (placedAt == nullptr || *placedAt == current) return KeptOn(byFrame, workArea);
  return KeptOn(current, workArea);
}

}  // namespace pixmuta::ui
