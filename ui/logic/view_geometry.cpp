#include "ui/logic/view_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace pixmuta::ui {
namespace {

constexpr int kZoomTable[kZoomLevelCount] = {10,  25,  50,  75,   100,  200, 300,
                                             400, 500, 800, 1000, 1200, 1600};

// Results beyond the int range cannot occur for positions inside a zoomed image whose
// size is an int; the clamp only keeps the conversion defined for stray inputs.
int ToInt(double value) {
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

int ToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// The product is formed in 64 bits, since 1600 times a large size would overflow an int. The
// division truncates: 75 % of 3 is 2.
int Zoomed(int percent, int size) { return ToInt(static_cast<std::int64_t>(percent) * size / 100); }

// The largest scroll position of one axis and the position kept within 0..max.
void ClampAxis(int zoomed, int client, int& pos, int& max) {
  // The limit is never negative, which std::clamp needs below as its upper bound.
  max = std::max(ToInt(static_cast<std::int64_t>(zoomed) - client), 0);
  pos = std::clamp(pos, 0, max);
}

// Works on a copy of the index because ZoomPercent writes the clamped value back.
int CurrentPercent(const ViewGeometry& view) {
  int index = view.zoomIndex;
  return ZoomPercent(index);
}

}  // namespace

int ZoomPercent(int& index) {
  if (index < 1) index = 0;
  if (index >= kZoomLevelCount - 1) index = kZoomLevelCount - 1;
  return kZoomTable[index];
}

void ZoomedSize(ViewGeometry& view) {
  const int percent = ZoomPercent(view.zoomIndex);
  view.zoomedW = Zoomed(percent, view.imageW);
  view.zoomedH = Zoomed(percent, view.imageH);
}

void ClampScroll(ViewGeometry& view) {
  if (!view.hasImage) {
    view.hPos = view.vPos = view.hMax = view.vMax = 0;
    return;
  }
  ClampAxis(view.zoomedW, view.clientW, view.hPos, view.hMax);
  ClampAxis(view.zoomedH, view.clientH, view.vPos, view.vMax);
}

// From 100 % up, last makes no difference: at 200 % view pixels 2 and 3 both give image pixel 1.
// At 50 % view pixel 3 covers image pixels 6 and 7, and last chooses between them.
int ToImage(int v, int pos, int z, bool last) {
  // Added as doubles, so a large v and pos cannot overflow an int.
  const double through = static_cast<double>(v) + pos;  // view coordinate
  if (z >= 100) return ToInt(std::ceil((through + 1) * 100 / z) - 1);
  if (!last) return ToInt(std::trunc(through * 100 / z));
  return ToInt(std::trunc((through + 1) * 100 / z) - 1);
}

// Here last matters only from 100 % up: at 200 % image pixel 1 covers view pixels 2 and 3. At 50 %
// image pixels 6 and 7 both give view pixel 3.
int ToView(int i, int pos, int z, bool last) {
  const double image = i;
  if (z >= 100 && !last) return ToInt(std::trunc(z * image / 100) - pos);
  if (z >= 100) return ToInt(std::trunc((image + 1) * z / 100) - pos - 1);
  return ToInt(std::ceil((image + 1) * z / 100) - 1 - pos);
}

int ScrollStep(const ViewGeometry& view) { return std::max(CurrentPercent(view) / 100, 1); }

PaintPlan PaintLayout(const ViewGeometry& view) {
  PaintPlan plan;
  if (!view.hasImage) return plan;
  const int z = CurrentPercent(view);
  const int visW = ToInt(
      std::min<std::int64_t>(static_cast<std::int64_t>(view.zoomedW) - view.hPos, view.clientW));
  const int visH = ToInt(
      std::min<std::int64_t>(static_cast<std::int64_t>(view.zoomedH) - view.vPos, view.clientH));
  if (visW <= 0 || visH <= 0) return plan;

  plan.srcX = ToImage(0, view.hPos, z, false);
  // Zero or negative: when scrolling cuts through an enlarged pixel, the block starts left of the
  // client area. At 200 % with hPos 3, srcX is 1 and dstX is -1.
  plan.dstX = z > 100 ? ToView(plan.srcX, view.hPos, z, false) : 0;
  plan.spanW = visW - plan.dstX;
  plan.srcW = ToInt(std::ceil(static_cast<double>(plan.spanW) * 100 / z));

  // The bottom image row shown decides the first stored row; when the zoomed height was
  // truncated (below 100 %) the last image rows lie beyond it and are not drawn.
  const int bottomRow = ToImage(visH - 1, view.vPos, z, true);
  plan.srcY = view.imageH - 1 - bottomRow;
  // The view pixels of the bottom image row that lie below the visible part; drawnH includes them
  // so that the row is stretched whole.
  const int extraH = z > 100 ? ToView(bottomRow, view.vPos, z, true) - (visH - 1) : 0;
  plan.drawnH = visH + extraH;
  plan.srcH = ToInt(std::ceil(static_cast<double>(plan.drawnH) * 100 / z));
  // At 75 % the rows counted up from the bottom row can reach above the top image row;
  // the block then starts at the top row instead of reading past the image.
  plan.srcY = std::min(plan.srcY, view.imageH - plan.srcH);
  // Aligns the block's bottom with drawnH. At 200 % with vPos 1 and 4 visible rows, drawnH is 5
  // and srcH 3, giving dstY -1.
  plan.dstY = ToInt(plan.drawnH - static_cast<std::int64_t>(plan.srcH) * z / 100);

  plan.dstW = ToInt(static_cast<std::int64_t>(plan.srcW) * z / 100);
  plan.dstH = ToInt(static_cast<std::int64_t>(plan.srcH) * z / 100);
  return plan;
}

std::optional<OutlineRect> SelectionOutline(const ViewGeometry& view,
                                            const image::SelectionRect& selection) {
  if (!view.hasImage) return std::nullopt;
  if (selection.x1 == selection.x2 || selection.y1 == selection.y2) return std::nullopt;
  const int z = CurrentPercent(view);
  OutlineRect rect;
  // Corners may come in either order, so the smaller takes its first view pixel and the larger its
  // last.
  rect.left = ToView(std::min(selection.x1, selection.x2), view.hPos, z, false);
  rect.right = ToView(std::max(selection.x1, selection.x2), view.hPos, z, true);
  rect.top = ToView(std::min(selection.y1, selection.y2), view.vPos, z, false);
  rect.bottom = ToView(std::max(selection.y1, selection.y2), view.vPos, z, true);
  if (rect.right - rect.left < 1 || rect.bottom - rect.top < 1) return std::nullopt;
  return rect;
}

bool ZoomAtPoint(ViewGeometry& view, int x, int y, int delta) {
  if (!view.hasImage) return false;
  const int oldZ = CurrentPercent(view);
  // The clicked pixel must be found before the zoom index and scroll positions change.
  const int px = ToImage(x, view.hPos, oldZ, false);
  const int py = ToImage(y, view.vPos, oldZ, false);
  view.zoomIndex += delta;
  const int newZ = ZoomPercent(view.zoomIndex);
  if (newZ == oldZ) return false;

  ZoomedSize(view);
  // From 100 % to 200 % with x 50 and hPos 0, image column 50 moves to view column 100, so hPos
  // becomes 50. ClampScroll then applies the upper limit.
  view.hPos = std::max(ToView(px, 0, newZ, false) - x, 0);
  view.vPos = std::max(ToView(py, 0, newZ, false) - y, 0);
  ClampScroll(view);
  return true;
}

bool ZoomAtCentre(ViewGeometry& view, int delta) {
  const int x = std::max(std::min(view.clientW, view.zoomedW - view.hPos), 0) / 2;
  const int y = std::max(std::min(view.clientH, view.zoomedH - view.vPos), 0) / 2;
  return ZoomAtPoint(view, x, y, delta);
}

int FitZoomIndex(int imageW, int imageH, int areaW, int areaH) {
  for (int index = kZoomLevelCount - 1; index > 0; --index) {
    const int percent = kZoomTable[index];
    if (Zoomed(percent, imageW) <= areaW && Zoomed(percent, imageH) <= areaH) return index;
  }
  return 0;
}

int ScrollDelta(const ViewGeometry& view, bool vertical, ScrollRequest request, int thumbPos) {
  if (!view.hasImage) return 0;
  const int pos = vertical ? view.vPos : view.hPos;
  // Keeping max at 0 or more keeps the lower bound of the final clamp from exceeding the upper.
  const int max = std::max(vertical ? view.vMax : view.hMax, 0);
  const int page = vertical ? view.clientH : view.clientW;
  std::int64_t delta = 0;
  switch (request) {
    case ScrollRequest::kLineBack: delta = -ScrollStep(view); break;
    case ScrollRequest::kLineForward: delta = ScrollStep(view); break;
    case ScrollRequest::kPageBack: delta = -static_cast<std::int64_t>(page); break;
    case ScrollRequest::kPageForward: delta = page; break;
    case ScrollRequest::kThumbTrack: delta = static_cast<std::int64_t>(thumbPos) - pos; break;
    case ScrollRequest::kToStart: delta = -static_cast<std::int64_t>(pos); break;
    case ScrollRequest::kToEnd: delta = static_cast<std::int64_t>(max) - pos; break;
    case ScrollRequest::kOther: break;
  }
  if (delta == 0) return 0;
  // With pos 30, max 100 and a page of 200, paging forward gives 70. The caller has to apply the
  // change; the view is not modified here.
  return ToInt(std::clamp<std::int64_t>(delta, -static_cast<std::int64_t>(pos),
                                        static_cast<std::int64_t>(max) - pos));
}

}  // namespace pixmuta::ui
