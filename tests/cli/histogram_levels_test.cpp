// --histogram --levels: after the dialog's figures and a blank line, 256 lines of level,
// red, green, blue and average counts, tab-separated, against counts made here.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "cli_process.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;
using testing::CliOutcome;
using testing::RunCliIn;

using Counts = std::vector<std::array<long, 4>>;  // level: red, green, blue, average

struct Pixel {
  int r, g, b;
};

// width x height pixels from a formula that visits many levels.
std::vector<Pixel> Pixels(int width, int height) {
  std::vector<Pixel> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Each value has to stay in 0 .. 255, as Count uses it as an index. x * y outgrows 255, and
      // the mask wraps the negative result: 255 - 39 * 29 is -876, which gives 148, where % would
      // leave -108.
      pixels.push_back({(x * 37 + y * 11) % 256, (x * x + 3 * y) % 256, (255 - x * y) & 255});
    }
  }
  return pixels;
}

std::string Ppm(const std::vector<Pixel>& pixels, int width, int height) {
  std::string ppm = "P3\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (const Pixel& p : pixels) {
    ppm += std::to_string(p.r) + " " + std::to_string(p.g) + " " + std::to_string(p.b) + "\n";
  }
  return ppm;
}

// The fourth series counts the average cut to a whole number: 37, 1 and 255 add up to 293 and
// count at level 97.
Counts Count(const std::vector<Pixel>& pixels, bool cumulative) {
  Counts counts(256, {0, 0, 0, 0});
  for (const Pixel& p : pixels) {
    ++counts[std::size_t(p.r)][0];
    ++counts[std::size_t(p.g)][1];
    ++counts[std::size_t(p.b)][2];
    ++counts[std::size_t((p.r + p.g + p.b) / 3)][3];
  }
  if (cumulative) {
    // Starts at 1, as level 0 has nothing below it, and goes upward so that each row adds a sum
    // already complete. Level 255 ends with the number of pixels in every series, 1200 for 40 x
    // 30.
    for (std::size_t v = 1; v < 256; ++v) {
      for (int s = 0; s < 4; ++s) counts[v][std::size_t(s)] += counts[v - 1][std::size_t(s)];
    }
  }
  return counts;
}

std::string Table(const Counts& counts) {
  std::ostringstream table;
  // Levels that no pixel has still get a line of zeros, so the table from Count is 256 lines long.
  for (std::size_t v = 0; v < counts.size(); ++v) {
    table << v << '\t' << counts[v][0] << '\t' << counts[v][1] << '\t' << counts[v][2] << '\t'
          << counts[v][3] << '\n';
  }
  return table.str();
}

TEST(HistogramLevels, CountsEveryLevelOfEverySeries) {
  TempDir dir;
  const int width = 40, height = 30;
  const std::vector<Pixel> pixels = Pixels(width, height);
  WriteFileText(dir / "in.ppm", Ppm(pixels, width, height));
  for (bool cumulative : {false, true}) {
    SCOPED_TRACE(cumulative ? "cumulative" : "counts");
    std::vector<std::string> arguments{"--histogram", "--levels", "in.ppm"};
    std::vector<std::string> plain{"--histogram", "in.ppm"};
    if (cumulative) {
      // Goes in right after --histogram, which keeps the file name last.
      arguments.insert(arguments.begin() + 1, "--cumulative");
      plain.insert(plain.begin() + 1, "--cumulative");
    }
    // Run with the same --cumulative setting as the table, since that changes the peak in the
    // figures.
    const CliOutcome figures = RunCliIn(dir.path(), plain);
    ASSERT_EQ(figures.status, 0) << figures.err;
    const CliOutcome levels = RunCliIn(dir.path(), arguments);
    ASSERT_EQ(levels.status, 0) << levels.err;
    EXPECT_EQ(levels.err, "");
    // The dialog's figures as without --levels, a blank line, then the table.
    EXPECT_EQ(levels.out, figures.out + "\n" + Table(Count(pixels, cumulative)));
  }
}

TEST(HistogramLevels, CountsTheSelectionOnly) {
  TempDir dir;
  const int width = 12, height = 9;
  const std::vector<Pixel> pixels = Pixels(width, height);
  WriteFileText(dir / "in.ppm", Ppm(pixels, width, height));
  // Columns 2 .. 6 and rows 1 .. 4: the corners 6,4 and 2,1, both inside.
  std::vector<Pixel> selected;
  for (int y = 1; y <= 4; ++y) {
    // Rows are 12 pixels long: the first one taken is at 1 * 12 + 2 = 14, and 5 columns by 4 rows
    // give 20 pixels.
    for (int x = 2; x <= 6; ++x) selected.push_back(pixels[std::size_t(y * width + x)]);
  }
  const CliOutcome outcome =
      RunCliIn(dir.path(), {"--histogram", "--levels", "--select", "6,4,2,1", "in.ppm"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const std::string table = Table(Count(selected, false));
  // Without this, a shorter output would make the subtraction below wrap and substr throw. Only
  // the end is compared; the figures before the table are not checked here.
  ASSERT_GE(outcome.out.size(), table.size());
  EXPECT_EQ(outcome.out.substr(outcome.out.size() - table.size()), table);
}

}  // namespace
}  // namespace pixmuta::cli
