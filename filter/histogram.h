#pragma once
// The histogram's figures (no drawing): counts of the red, green, blue and average levels
// over the selected pixels, the peak, the medians and the curve heights.

#include <array>
#include <cstddef>
#include <cstdint>

#include "image/image_buffer.h"

namespace pixmuta::filter {

enum HistogramSeries : int { kRedSeries = 0, kGreenSeries = 1, kBlueSeries = 2, kAllSeries = 3 };
constexpr int kSeriesCount = 4;
constexpr int kLevelCount = 256;
constexpr int kCurveHeight = 150;  // the highest bar, or the end of a cumulative curve

using LevelTable = std::array<std::int32_t, kLevelCount>;

struct HistogramFigures {
  std::array<LevelTable, kSeriesCount> counts{};   // running sums in cumulative mode
  std::array<LevelTable, kSeriesCount> heights{};  // counts x 150 / peak
  std::int32_t pixelCount = 0;                     // N
  std::int32_t half = 0;                           // N / 2
  std::int32_t peak = 0;
  std::array<int, kSeriesCount> medians{};  // red, green, blue, all
};

// Counts the 24-bit image over the normalised selection (kept inside the image). An image
// without valid pixel rows gives all zeros.
HistogramFigures ComputeHistogram(const image::ImageBuffer& image,
                                  const image::SelectionRect& selection, bool cumulative);

// The dialog's information text (Shift-JIS) with the peak and the four medians.
constexpr std::size_t kHistogramTextSize = 160;
void FormatHistogramText(const HistogramFigures& figures, char* text, std::size_t size);

}  // namespace pixmuta::filter
