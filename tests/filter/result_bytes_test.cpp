// Channel results laid out as pixels by the whole-row conversion, in each of its builds,
// against Byte of one result at a time: the same bytes over generated runs of results
// (not-a-number, infinities, negative zero, the edges of 0 and 255, fractions, huge values).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "filter/byte_clamp.h"
#include "image/row_builds.h"
#include "image/row_convert.h"

namespace pixmuta::filter {
namespace {

using Conversion = void (*)(const double*, const double*, const double*, std::uint8_t*,
                            std::size_t);

double PickResult(std::mt19937& random) {
  const double special[] = {std::numeric_limits<double>::quiet_NaN(),
                            -std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            0.0,
                            -0.0,
                            std::numeric_limits<double>::denorm_min(),
                            -1e-300,
                            0.999999,
                            1.0,
                            254.999999,
                            255.0,
                            255.0000001,
                            256.0,
                            -1.0,
                            2147483648.0,
                            -2147483649.0,
                            1e300};
  const unsigned pick = unsigned(random()) % 4;
  if (pick == 0) return special[unsigned(random()) % (sizeof special / sizeof special[0])];
  if (pick == 1) return double(int(random() % 300) - 20);
  return std::uniform_real_distribution<double>(-50.0, 310.0)(random);
}

TEST(ResultBytes, EveryBuildGivesByteOfEachResult) {
  std::vector<std::pair<const char*, Conversion>> builds = {
      {"baseline", image::baseline_rows::BgrFromResults}, {"called", image::BgrFromResults}};
  if (image::HasWideRows()) builds.emplace_back("wide", image::wide_rows::BgrFromResults);
  std::mt19937 random(20270103);
  for (std::size_t pixels : {0, 1, 2, 3, 7, 31, 255, 256, 257, 600, 1000}) {
    for (int round = 0; round < 8; ++round) {
      std::vector<double> blue(pixels), green(pixels), red(pixels);
      for (std::size_t i = 0; i < pixels; ++i) {
        blue[i] = PickResult(random);
        green[i] = PickResult(random);
        red[i] = PickResult(random);
      }
      std::vector<std::uint8_t> expected(3 * pixels + 5, 0x5A);
      for (std::size_t i = 0; i < pixels; ++i) {
        expected[3 * i] = Byte(blue[i]);
        expected[3 * i + 1] = Byte(green[i]);
        expected[3 * i + 2] = Byte(red[i]);
      }
      for (const auto& [name, convert] : builds) {
        SCOPED_TRACE(::testing::Message() << name << ", " << pixels << " pixels, round " << round);
        std::vector<std::uint8_t> out(3 * pixels + 5, 0x5A);  // bytes after the row stay
        convert(blue.data(), green.data(), red.data(), out.data(), pixels);
        EXPECT_TRUE(out == expected);
      }
    }
  }
}

}  // namespace
}  // namespace pixmuta::filter
