#include "filter/histogram.h"

#include <algorithm>
#include <cstdio>

#include "filter/pixel_rows.h"
#include "filter/selection_bounds.h"
#include "image/pixel_view.h"

namespace pixmuta::filter {
namespace {

void CountLevels(const image::ImageBuffer& image, const image::PixelRange& range,
                 HistogramFigures& figures) {
  const image::PixelView rows = image::ViewPixels(image);
  for (int y = range.top; y <= range.bottom; ++y) {
    const std::uint8_t* row = rows.Row(y);
    for (int x = range.left; x <= range.right; ++x) {
      const std::uint8_t* p = row + 3 * std::size_t(x);
      const int blue = p[0], green = p[1], red = p[2];
      ++figures.counts[kRedSeries][red];
      ++figures.counts[kGreenSeries][green];
      ++figures.counts[kBlueSeries][blue];
      ++figures.counts[kAllSeries][(red + green + blue) / 3];
    }
  }
}

// Counts 2, 0, 3 become 2, 2, 5.
void MakeCumulative(LevelTable& table) {
  for (int v = 1; v < kLevelCount; ++v) table[v] += table[v - 1];
}

// The smallest level at which the running sum reaches half; in cumulative mode the table
// already holds the running sums. The sum must count a pixel: a single pixel has half = 0,
// and its median is its own level, not level 0.
int Median(const LevelTable& table, std::int32_t half, bool cumulative) {
  // With one pixel at level 10 and one at 20, half is 1 and the result is 10, the lower of the
  // two.
  std::int64_t sum = 0;
  for (int v = 0; v < kLevelCount; ++v) {
    sum = cumulative ? table[v] : sum + table[v];
    if (sum >= half && sum > 0) return v;
  }
  return kLevelCount - 1;
}

}  // namespace

HistogramFigures ComputeHistogram(const image::ImageBuffer& image,
                                  const image::SelectionRect& selection, bool cumulative) {
  HistogramFigures figures;
  if (!HasValidPixelRows(image)) return figures;
  const int width = image::ImageWidth(image);
  const int height = image::ImageHeight(image);
  const image::PixelRange range = SelectedRange(selection, width, height);
  figures.pixelCount = (range.bottom - range.top + 1) * (range.right - range.left + 1);
  CountLevels(image, range, figures);
  figures.half = figures.pixelCount / 2;

  if (cumulative) {
    for (LevelTable& table : figures.counts) MakeCumulative(table);
    // The last running sum is the pixel count, so each cumulative curve ends at full height.
    figures.peak = figures.pixelCount;
  } else {
    for (const LevelTable& table : figures.counts) {
      // One peak serves all four series, which keeps their heights comparable.
      figures.peak = std::max(figures.peak, *std::max_element(table.begin(), table.end()));
    }
  }
  for (int s = 0; s < kSeriesCount; ++s) {
    figures.medians[s] = Median(figures.counts[s], figures.half, cumulative);
    for (int v = 0; v < kLevelCount; ++v) {
      // 64 bits: count x 150 passes 2^31 from 14.3 million pixels on.
      const std::int64_t scaled = std::int64_t{figures.counts[s][v]} * kCurveHeight;
      // Truncation can flatten a small count: 1 against a peak of 200 gives 150 / 200 = 0.
      figures.heights[s][v] =
          figures.peak > 0 ? static_cast<std::int32_t>(scaled / figures.peak) : 0;
    }
  }
  return figures;
}

void FormatHistogramText(const HistogramFigures& figures, char* text, std::size_t size) {
  std::snprintf(text, size,
                " ﾋｽﾄｸﾞﾗﾑの情報\n\n 最頻値：%d\n\n 中央値\n     赤：%d\n     緑：%d\n     青：%d\n"
                "     全体：%d",
                static_cast<int>(figures.peak), figures.medians[kRedSeries],
                figures.medians[kGreenSeries], figures.medians[kBlueSeries],
                figures.medians[kAllSeries]);
}

}  // namespace pixmuta::filter
