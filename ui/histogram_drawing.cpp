/*
 * Turns a level count into a picture with plain GDI calls at fixed pixel positions. DrawHistogram
 * counts the selection of the view's document and hands the figures to DrawHistogramFigures, which
 * lays down the axes and labels first and then one curve per series, so a later series covers an
 * earlier one where they meet.
 */
#include "ui/histogram_drawing.h"

#include "filter/document_state.h"
#include "ui/image_view.h"
#include "ui/win_text.h"

namespace pixmuta::ui {
namespace {

// The curves' origin: level 0 at x = 22, count 0 at y = 175.
constexpr int kOriginX = 22;
constexpr int kOriginY = 175;
constexpr int kAxisY = 176;
constexpr int kAxisX = 21;

constexpr COLORREF kSeriesColours[filter::kSeriesCount] = {RGB(255, 0, 0), RGB(0, 255, 0),
                                                           RGB(0, 0, 255), RGB(0, 0, 0)};

void DrawLine(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

void DrawAxes(HDC dc) {
  DrawLine(dc, kAxisX, kAxisY, kAxisX, 24);
  DrawLine(dc, kAxisX, kAxisY, 278, kAxisY);
  // One tick for every tenth level, from x = 22 for level 0 to x = 272 for level 250. LineTo stops
  // short of its end, so a tick covers y = 176 up to 171.
  for (int v = 0; v <= 250; v += 10) DrawLine(dc, kOriginX + v, kAxisY, kOriginX + v, 170);
}

void DrawLabel(HDC dc, int x, int y, const char* sjis) {
  const std::wstring text = WideFromSjis(sjis);
  TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

void DrawLabels(HDC dc) {
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  DrawLabel(dc, 5, 7, "頻度");
  DrawLabel(dc, 282, 167, "濃度");
  SetBkMode(dc, oldMode);
}

// Heights are pixels, subtracted because y grows downwards: a height of 100 at level 50 lands at
// (72, 75).
void DrawCurve(HDC dc, const filter::LevelTable& heights, int median, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 0, colour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  MoveToEx(dc, kOriginX, kOriginY - heights[0], nullptr);
  for (int v = 1; v < filter::kLevelCount; ++v) LineTo(dc, kOriginX + v, kOriginY - heights[v]);
  // LineTo leaves out its end point; the last level gets its own pixel.
  SetPixel(dc, kOriginX + 255, kOriginY - heights[255], colour);

  // The median mark is a triangle below the axis: a median of 128 puts its tip at (150, 177) and
  // its base corners at (155, 182) and (145, 182).
  const int m = kOriginX + median;
  MoveToEx(dc, m, kOriginY + 2, nullptr);
  LineTo(dc, m + 5, kOriginY + 7);
  LineTo(dc, m - 5, kOriginY + 7);
  LineTo(dc, m, kOriginY + 2);
  // The pen has to leave the DC before it can be deleted.
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

}  // namespace

void DrawHistogramFigures(HDC dc, const filter::HistogramFigures& figures) {
  DrawAxes(dc);
  DrawLabels(dc);
  for (int s = 0; s < filter::kSeriesCount; ++s) {
    DrawCurve(dc, figures.heights[s], figures.medians[s], kSeriesColours[s]);
  }
}

filter::HistogramFigures DrawHistogram(HDC dc, bool cumulative) {
  filter::HistogramFigures figures;
  const filter::DocumentState* document = ViewDocument();
  if (document == nullptr || !document->current) return figures;
  figures = filter::ComputeHistogram(*document->current, document->selection, cumulative);
  DrawHistogramFigures(dc, figures);
  return figures;
}

}  // namespace pixmuta::ui
