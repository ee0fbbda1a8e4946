// Painting the image view: the image (sampled below 100 %, stretched from 100 % up), the
// dotted XOR outline of the selection (wider at larger DPIs) and the background strips
// beside and below the image.

#include "ui/dpi.h"
#include "ui/filter_preview.h"
#include "ui/image_view_dib.h"
#include "ui/image_view_state.h"
#include "ui/window_classes.h"

namespace pixmuta::ui {
namespace {

void FillBackground(HDC dc, int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  const RECT strip = {left, top, right, bottom};
  FillRect(dc, &strip, BackgroundBrush());
}

// Below 100 % the image pixels the view shows are sampled into a block of the client's size
// and copied 1:1: shrinking the whole visible part of a large image costs far more.
bool DrawShrunk(HDC dc, ViewState& view, const PaintPlan& plan) {
  ShrunkBlock& block = view.shrunk;
  if (!ShrinkBlock(*view.document.current, view.geometry, plan, block)) return false;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = block.width;
  info.bmiHeader.biHeight = block.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  const int rows = SetDIBitsToDevice(dc, plan.dstX, plan.dstY, block.width, block.height, 0, 0, 0,
                                     block.height, block.pixels.data(), &info, DIB_RGB_COLORS);
  return rows != 0;
}

bool DrawStretched(HDC dc, const ViewState& view, const PaintPlan& plan) {
  const ImageDib dib = DibOf(*view.document.current);
  SetStretchBltMode(dc, COLORONCOLOR);
  const int drawn =
      StretchDIBits(dc, plan.dstX, plan.dstY, plan.dstW, plan.dstH, plan.srcX, plan.srcY, plan.srcW,
                    plan.srcH, dib.bits, &dib.info, DIB_RGB_COLORS, SRCCOPY);
  return drawn != 0 && drawn != static_cast<int>(GDI_ERROR);
}

void PaintImage(HWND window, HDC dc) {
  ViewState& view = *View();
  const ViewGeometry& geometry = view.geometry;
  const PaintPlan plan = PaintLayout(geometry);
  int zoomIndex = geometry.zoomIndex;
  const bool drawn =
      ZoomPercent(zoomIndex) < 100 ? DrawShrunk(dc, view, plan) : DrawStretched(dc, view, plan);
  if (!drawn) {
    FillBackground(dc, 0, 0, geometry.clientW, geometry.clientH);
    return;
  }
  PaintPreview(dc);
  DrawOutline(window, dc, view.document.selection);
  FillBackground(dc, 0, plan.drawnH, geometry.clientW, geometry.clientH);
  FillBackground(dc, plan.spanW, 0, geometry.clientW, plan.drawnH);
}

}  // namespace

void OnPaint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (HasImage(*View())) {
    PaintImage(window, dc);
  } else {
    // Nothing is shown without an image; the free area is the background.
    FillRect(dc, &paint.rcPaint, BackgroundBrush());
  }
  EndPaint(window, &paint);
}

void DrawOutline(HWND window, HDC dc, const image::SelectionRect& selection) {
  const std::optional<OutlineRect> outline = SelectionOutline(View()->geometry, selection);
  if (!outline) return;
  HPEN pen = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
  HGDIOBJ previousPen = SelectObject(dc, pen);
  const int previousMode = SetROP2(dc, R2_XORPEN);
  // One pixel wide at 96 DPI, wider at more: rings one inside the other, none touching
  // another, so that drawing the outline again still takes it away.
  const int width = ScaledForDpi(1, WindowDpi(window));
  for (int ring = 0; ring < width; ++ring) {
    const OutlineRect r{outline->left + ring, outline->top + ring, outline->right - ring,
                        outline->bottom - ring};
    if (r.right - r.left < 1 || r.bottom - r.top < 1) break;
    // Four lines, top, right, bottom, left, each leaving out its last pixel, so no corner
    // is drawn twice (twice would cancel out under XOR).
    MoveToEx(dc, r.left, r.top, nullptr);
    LineTo(dc, r.right, r.top);
    LineTo(dc, r.right, r.bottom);
    LineTo(dc, r.left, r.bottom);
    LineTo(dc, r.left, r.top);
  }
  SetROP2(dc, previousMode);
  SelectObject(dc, previousPen);
  DeleteObject(pen);
}

void RedrawOutline(HWND window, const image::SelectionRect& before,
                   const image::SelectionRect& after) {
  HDC dc = GetDC(window);
  DrawOutline(window, dc, before);
  DrawOutline(window, dc, after);
  ReleaseDC(window, dc);
}

void RepaintView(HWND window) { InvalidateRect(window, nullptr, FALSE); }

void RepaintHistogram() {
  if (App().histogramDialog) InvalidateRect(App().histogramDialog, nullptr, FALSE);
}

}  // namespace pixmuta::ui
