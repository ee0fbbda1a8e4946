#pragma once
// The histogram's picture: the axes, the ticks, the two labels and the four level curves
// with their median marks, drawn into the graph control of the histogram dialog.

#include <windows.h>

#include "filter/histogram.h"

namespace pixmuta::ui {

// Counts the current image of the view's document over its selection in the given mode,
// draws the result into dc (client coordinates of the graph control) and returns the
// figures: the peak and the four medians among them. Call only while an image is open.
// The plot's pixel sizes are those of 96 DPI, scaled to dpi.
filter::HistogramFigures DrawHistogram(HDC dc, bool cumulative, int dpi);

// The drawing alone, for figures already computed.
void DrawHistogramFigures(HDC dc, const filter::HistogramFigures& figures, int dpi);

}  // namespace pixmuta::ui
