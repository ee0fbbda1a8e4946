#include "ui/histogram_drawing.h"

#include "filter/document_state.h"
#include "ui/image_view.h"
#include "ui/logic/dpi_scale.h"
#include "ui/win_text.h"

namespace pixmuta::ui {
namespace {

// The plot as drawn at 96 DPI: level 0 at x = 22, count 0 at y = 175; every length is
// scaled to the graph's DPI.
constexpr int kOriginX = 22;
constexpr int kOriginY = 175;
constexpr int kAxisY = 176;
constexpr int kAxisX = 21;

constexpr COLORREF kSeriesColours[filter::kSeriesCount] = {RGB(255, 0, 0), RGB(0, 255, 0),
                                                           RGB(0, 0, 255), RGB(0, 0, 0)};

// Lengths of the 96-DPI plot at the DPI it is drawn at, and the width of its lines.
struct PlotScale {
  int dpi = kBaseDpi;
  int operator()(int length) const { return ScaledForDpi(length, dpi); }
  // 0, the thinnest line, at 96 DPI; as wide as a pixel scaled beyond.
  int lineWidth() const { return dpi > kBaseDpi ? ScaledForDpi(1, dpi) : 0; }
};

void DrawLine(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

// In the device context's own pen at 96 DPI; a wider one of its colour at more.
void DrawAxes(HDC dc, const PlotScale& s) {
  HPEN pen = s.lineWidth() > 0 ? CreatePen(PS_SOLID, s.lineWidth(), RGB(0, 0, 0)) : nullptr;
  HGDIOBJ oldPen = pen ? SelectObject(dc, pen) : nullptr;
  DrawLine(dc, s(kAxisX), s(kAxisY), s(kAxisX), s(24));
  DrawLine(dc, s(kAxisX), s(kAxisY), s(278), s(kAxisY));
  for (int v = 0; v <= 250; v += 10)
    DrawLine(dc, s(kOriginX + v), s(kAxisY), s(kOriginX + v), s(170));
  if (pen) {
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  }
}

void DrawLabel(HDC dc, int x, int y, const char* sjis) {
  const std::wstring text = WideFromSjis(sjis);
  TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

void DrawLabels(HDC dc, const PlotScale& s) {
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  DrawLabel(dc, s(5), s(7), "頻度");
  DrawLabel(dc, s(282), s(167), "濃度");
  SetBkMode(dc, oldMode);
}

void DrawCurve(HDC dc, const filter::LevelTable& heights, int median, COLORREF colour,
               const PlotScale& s) {
  HPEN pen = CreatePen(PS_SOLID, s.lineWidth(), colour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  const int y0 = s(kOriginY);
  MoveToEx(dc, s(kOriginX), y0 - s(heights[0]), nullptr);
  for (int v = 1; v < filter::kLevelCount; ++v) LineTo(dc, s(kOriginX + v), y0 - s(heights[v]));
  // LineTo leaves out its end point; the last level gets its own pixel.
  SetPixel(dc, s(kOriginX + 255), y0 - s(heights[255]), colour);

  const int m = s(kOriginX + median);
  MoveToEx(dc, m, y0 + s(2), nullptr);
  LineTo(dc, m + s(5), y0 + s(7));
  LineTo(dc, m - s(5), y0 + s(7));
  LineTo(dc, m, y0 + s(2));
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

}  // namespace

void DrawHistogramFigures(HDC dc, const filter::HistogramFigures& figures, int dpi) {
  const PlotScale scale{dpi > 0 ? dpi : kBaseDpi};
  DrawAxes(dc, scale);
  DrawLabels(dc, scale);
  for (int s = 0; s < filter::kSeriesCount; ++s) {
    DrawCurve(dc, figures.heights[s], figures.medians[s], kSeriesColours[s], scale);
  }
}

filter::HistogramFigures DrawHistogram(HDC dc, bool cumulative, int dpi) {
  filter::HistogramFigures figures;
  const filter::DocumentState* document = ViewDocument();
  if (document == nullptr || !document->current) return figures;
  figures = filter::ComputeHistogram(*document->current, document->selection, cumulative);
  DrawHistogramFigures(dc, figures, dpi);
  return figures;
}

}  // namespace pixmuta::ui
