#pragma once
// The image view's arithmetic: zoom levels, zoomed size and scroll ranges, the mapping
// between client and image coordinates, the paint layout, the selection outline, zooming
// at a point and the scroll bar requests. Plain integers, no window system.
//
// Image coordinates count columns and rows from the top-left pixel as the user sees them;
// view coordinates are pixels of the zoomed image; client coordinates are view coordinates
// minus the scroll position.

#include <optional>

#include "image/image_buffer.h"
#include "resources/resource_ids.h"

namespace pixmuta::ui {

constexpr int kZoomLevelCount = 13;
constexpr int kDefaultZoomIndex = 4;  // 100 %

// Clamps index into 0..12 in place and returns its percentage (10, 25, 50, 75, 100, 200,
// 300, 400, 500, 800, 1000, 1200, 1600).
int ZoomPercent(int& index);

struct ViewGeometry {
  int zoomIndex = kDefaultZoomIndex;
  int cursorMode = IDM_SELECT_CURSOR;  // or IDM_ZOOM_CURSOR
  bool hasImage = false;
  int imageW = 0, imageH = 0;    // the current image, in pixels
  int zoomedW = 0, zoomedH = 0;  // the zoomed image, in view pixels
  int clientW = 0, clientH = 0;  // the client area
  int hPos = 0, vPos = 0;        // scroll positions, in view pixels
  int hMax = 0, vMax = 0;        // largest scroll positions
};

// zoomedW/H = percent x imageW/H / 100, truncated; a product beyond the int range
// saturates at INT_MAX.
void ZoomedSize(ViewGeometry& view);
// hMax/vMax from the zoomed and the client size (0 when the image fits), the positions
// kept within 0..max; all four 0 without an image.
void ClampScroll(ViewGeometry& view);

// Client coordinate v (scroll position pos, zoom percent z) to image coordinate. Below 100 %
// one view pixel covers several image pixels: last picks the last of them, else the first.
int ToImage(int v, int pos, int z, bool last);
// Image coordinate i to client coordinate. Above 100 % one image pixel covers several view
// pixels: last picks the last of them, else the first.
int ToView(int i, int pos, int z, bool last);

// The line step of both scroll bars: percent / 100, at least 1.
int ScrollStep(const ViewGeometry& view);

// How the current image is drawn: the block of srcW x srcH image pixels starting at column
// srcX and stored (bottom-up) row srcY, stretched to the client rectangle at (dstX, dstY) of
// size dstW x dstH. The image covers client rows 0..drawnH-1 and columns 0..spanW-1; the
// strips below drawnH (full width) and right of spanW (rows 0..drawnH-1) are background.
// srcW or srcH 0: nothing to stretch (no image, an empty client area, or an image that
// zooms to nothing).
struct PaintPlan {
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  int dstX = 0, dstY = 0, dstW = 0, dstH = 0;
  int drawnH = 0, spanW = 0;
};
PaintPlan PaintLayout(const ViewGeometry& view);

// The selection outline's corners in client coordinates, inclusive. None when nothing is
// drawn: no image, equal x or equal y corners, or an outline at most one view pixel wide
// or high.
struct OutlineRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
std::optional<OutlineRect> SelectionOutline(const ViewGeometry& view,
                                            const image::SelectionRect& selection);

// A click in zoom mode at client (x, y): delta +1 zooms in, -1 out. When the level changes
// (true), zoomIndex, the zoomed size and the scroll positions are updated so that the
// clicked pixel stays under the mouse as far as the scroll limits allow. At either end of
// the table, or without an image, nothing changes but the clamped index (false).
bool ZoomAtPoint(ViewGeometry& view, int x, int y, int delta);

// The zoom keys: ZoomAtPoint about the middle of the part of the image the client area
// shows, so that what is in the middle stays there.
bool ZoomAtCentre(ViewGeometry& view, int delta);

// The largest zoom level at which the whole image, zoomed as ZoomedSize does, fits an area
// of areaW x areaH pixels; 0 (10 %) when none does.
int FitZoomIndex(int imageW, int imageH, int areaW, int areaH);

enum class ScrollRequest {
  kLineBack,
  kLineForward,
  kPageBack,
  kPageForward,
  kThumbTrack,
  kToStart,
  kToEnd,
  kOther,
};
// The change of hPos (vertical false) or vPos (true) a scroll bar request asks for,
// clamped to -pos..max-pos; 0: do nothing (also without an image). thumbPos is read only
// for kThumbTrack.
int ScrollDelta(const ViewGeometry& view, bool vertical, ScrollRequest request, int thumbPos);

}  // namespace pixmuta::ui
