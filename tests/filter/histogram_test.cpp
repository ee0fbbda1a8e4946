#include "filter/histogram.h"

#include <gtest/gtest.h>

#include <string>

#include "test_image.h"

namespace pixmuta::filter {
namespace {

using testing::MakeImage;
using testing::MakeUniformImage;
using testing::Rgb;

constexpr image::SelectionRect kWholeImage{0, 0, 0, 0};

TEST(Histogram, UniformGreyImageHasOneSpikeInEverySeries) {
  auto grey = MakeUniformImage(4, 4, Rgb{100, 100, 100});
  const HistogramFigures f = ComputeHistogram(*grey, kWholeImage, false);
  EXPECT_EQ(f.pixelCount, 16);
  EXPECT_EQ(f.half, 8);
  EXPECT_EQ(f.peak, 16);
  for (int s = 0; s < kSeriesCount; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(f.medians[s], 100);
    for (int v = 0; v < kLevelCount; ++v) {
      EXPECT_EQ(f.counts[s][v], v == 100 ? 16 : 0);
      EXPECT_EQ(f.heights[s][v], v == 100 ? 150 : 0);
    }
  }
}

TEST(Histogram, CumulativeCurvesStepUpAndPeakIsPixelCount) {
  auto grey = MakeUniformImage(4, 4, Rgb{100, 100, 100});
  const HistogramFigures f = ComputeHistogram(*grey, kWholeImage, true);
  EXPECT_EQ(f.peak, 16);
  for (int s = 0; s < kSeriesCount; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(f.medians[s], 100);
    EXPECT_EQ(f.counts[s][255], 16);
    for (int v = 0; v < kLevelCount; ++v) EXPECT_EQ(f.heights[s][v], v < 100 ? 0 : 150);
  }
}

TEST(Histogram, MediansAgreeInBothModes) {
  // Levels spread so that the medians of the four series differ.
  auto image = MakeImage(5, 3, [](int x, int y) {
    return Rgb{std::uint8_t(10 * x + y), std::uint8_t(200 - 7 * x * y), std::uint8_t(3 * y)};
  });
  const HistogramFigures normal = ComputeHistogram(*image, kWholeImage, false);
  const HistogramFigures cumulative = ComputeHistogram(*image, kWholeImage, true);
  EXPECT_EQ(normal.medians, cumulative.medians);
  EXPECT_EQ(cumulative.peak, 15);
  EXPECT_EQ(normal.medians[kRedSeries], 20);  // 15 values, half 7: the 7th smallest red is 20
}

TEST(Histogram, MedianCasesFromSmallImages) {
  struct Case {
    const char* name;
    Rgb left, right;
    int redMedian, allMedian;
    int allLevel;  // a level of the all series that must count
  } cases[] = {
      // half = 1: the first level reaching one pixel.
      {"two pixels", {10, 10, 10}, {30, 30, 30}, 10, 10, 30},
      // (255 + 255 + 254) / 3 counts at 254.
      {"average truncates", {255, 255, 254}, {255, 255, 254}, 255, 254, 254},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = MakeImage(2, 1, [&c](int x, int) { return x == 0 ? c.left : c.right; });
    const HistogramFigures f = ComputeHistogram(*image, kWholeImage, false);
    EXPECT_EQ(f.half, 1);
    EXPECT_EQ(f.medians[kRedSeries], c.redMedian);
    EXPECT_EQ(f.medians[kAllSeries], c.allMedian);
    EXPECT_GT(f.counts[kAllSeries][c.allLevel], 0);
  }
}

TEST(Histogram, SinglePixelMediansAreItsOwnLevels) {
  // N = 1 gives half = 0, which level 0 would reach before any pixel is counted.
  auto pixel = MakeUniformImage(1, 1, Rgb{255, 40, 200});
  for (bool cumulative : {false, true}) {
    SCOPED_TRACE(cumulative);
    const HistogramFigures f = ComputeHistogram(*pixel, kWholeImage, cumulative);
    EXPECT_EQ(f.half, 0);
    EXPECT_EQ(f.medians, (std::array<int, kSeriesCount>{255, 40, 200, 165}));
  }
}

TEST(Histogram, CountsOnlyTheSelection) {
  // Black image with a white 3 x 2 block at (2, 1)..(4, 2).
  auto image = MakeImage(8, 6, [](int x, int y) {
    const bool inBlock = x >= 2 && x <= 4 && y >= 1 && y <= 2;
    return inBlock ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
  });
  struct Case {
    image::SelectionRect selection;
    int pixels, white;
  } cases[] = {
      {{4, 2, 2, 1}, 6, 6},      // exactly the block, dragged backwards
      {{2, 1, 5, 3}, 12, 6},     // the block and a border
      {{3, 0, 3, 5}, 48, 6},     // one pixel wide: the whole image
      {{-9, -9, 40, 2}, 24, 6},  // corners kept inside the image
  };
  for (const Case& c : cases) {
    const HistogramFigures f = ComputeHistogram(*image, c.selection, false);
    EXPECT_EQ(f.pixelCount, c.pixels);
    EXPECT_EQ(f.counts[kRedSeries][255], c.white);
    EXPECT_EQ(f.counts[kRedSeries][0], c.pixels - c.white);
  }
}

TEST(Histogram, HeightsScaleToPeak) {
  // 3 pixels at 0, 1 at 200: red heights 150 and 50.
  auto image = MakeImage(4, 1, [](int x, int) { return x < 3 ? Rgb{0, 0, 0} : Rgb{200, 0, 0}; });
  const HistogramFigures f = ComputeHistogram(*image, kWholeImage, false);
  EXPECT_EQ(f.peak, 4);  // green and blue hold all four at level 0
  EXPECT_EQ(f.heights[kRedSeries][0], 3 * 150 / 4);
  EXPECT_EQ(f.heights[kRedSeries][200], 150 / 4);
  EXPECT_EQ(f.heights[kGreenSeries][0], 150);
}

TEST(Histogram, InformationTextIsExact) {
  HistogramFigures f;
  f.peak = 16;
  f.medians = {100, 101, 102, 103};
  char text[kHistogramTextSize];
  FormatHistogramText(f, text, sizeof text);
  EXPECT_EQ(std::string(text),
            " ﾋｽﾄｸﾞﾗﾑの情報\n\n 最頻値：16\n\n 中央値\n     赤：100\n     緑：101\n     青：102\n"
            "     全体：103");
}

TEST(Histogram, ImageWithoutValidRowsCountsNothing) {
  auto image = MakeUniformImage(4, 4, Rgb{1, 2, 3});
  image->bytes.resize(image->bytes.size() - 1);  // last row cut short
  const HistogramFigures f = ComputeHistogram(*image, kWholeImage, false);
  EXPECT_EQ(f.pixelCount, 0);
  EXPECT_EQ(f.peak, 0);
}

}  // namespace
}  // namespace pixmuta::filter
