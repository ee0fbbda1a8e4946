// Binary PPM/PGM rasters converted a row at a time against the sample reader taking one
// sample after another: the same image bytes over a generated table of kinds, maxvals,
// widths, heights and raster lengths, short and long.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "image/pnm_file.h"
#include "image/pnm_samples.h"

namespace pixmuta::image {
namespace {

// The image the sample reader gives, one sample at a time, rows from the top of the file.
ImagePtr ReferenceImage(const PnmRaster& raster, bool colour) {
  ImageSink sink;
  if (!sink.Begin(raster.width, raster.height)) return nullptr;
  SampleReader samples(raster.raster, false, raster.maxval);
  LaySamples(samples, std::uint64_t(raster.width), std::uint64_t(raster.height), colour, sink);
  return sink.Take();
}

TEST(PnmBinaryRows, GiveTheSampleReadersImage) {
  std::mt19937 random(20261220);
  const std::int32_t maxvals[] = {-5,  0,   1,   2,   3,    15,   100,   127,   128,
                                  254, 255, 256, 257, 1000, 4095, 32768, 65534, 65535};
  const std::int32_t widths[] = {1, 2, 3, 5, 7, 33};
  const std::int32_t heights[] = {1, 2, 3, 4};
  int compared = 0;
  for (const char* kind : {"P6", "P5"}) {
    const bool colour = kind[1] == '6';
    for (std::int32_t maxval : maxvals) {
      const std::size_t sampleBytes = maxval > 255 ? 2 : 1;
      for (std::int32_t width : widths) {
        for (std::int32_t height : heights) {
          const std::size_t full =
              static_cast<std::size_t>(width) * height * (colour ? 3 : 1) * sampleBytes;
          const std::size_t lengths[] = {0,        1,    full / 2, full / 2 + 1,
                                         full - 1, full, full + 1, full + 7};
          for (std::size_t length : lengths) {
            PnmRaster raster;
            raster.kind[0] = kind[0];
            raster.kind[1] = kind[1];
            raster.width = width;
            raster.height = height;
            raster.maxval = maxval;
            raster.raster.resize(length);
            // Values above maxval as well as below, and the extremes often.
            for (std::uint8_t& byte : raster.raster) {
              const unsigned pick = random() % 8;
              byte = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<std::uint8_t>(random());
            }
            SCOPED_TRACE(testing::Message() << kind << " maxval " << maxval << ' ' << width << 'x'
                                            << height << ", " << length << " bytes");
            ImagePtr expected = ReferenceImage(raster, colour);
            ImagePtr image = PnmToImage(raster);
            ASSERT_TRUE(expected);
            ASSERT_TRUE(image);
            ASSERT_EQ(image->bytes, expected->bytes);
            ++compared;
          }
        }
      }
    }
  }
  EXPECT_EQ(compared, 2 * 18 * 6 * 4 * 8);
}

// Any run of samples, from any place, as the reader gives them in turn.
TEST(PnmBinaryRows, ConvertAnyRunOfSamples) {
  std::mt19937 random(5);
  for (std::int32_t maxval : {7, 255, 300, 65535}) {
    std::vector<std::uint8_t> raster(41);
    for (std::uint8_t& byte : raster) byte = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> expected;
    SampleReader reader(raster, false, maxval);
    for (int i = 0; i < 60; ++i) expected.push_back(reader.Next());
    const BinarySamples samples(raster, maxval);
    for (std::size_t first = 0; first < 50; first += 3) {
      for (std::size_t count = 0; count + first <= 60; count += 5) {
        std::vector<std::uint8_t> out(count + 1, 0xAB);
        samples.Convert(first, count, out.data());
        EXPECT_EQ(
            std::vector<std::uint8_t>(out.begin(), out.begin() + count),
            std::vector<std::uint8_t>(expected.begin() + first, expected.begin() + first + count))
            << "maxval " << maxval << " from " << first << ", " << count;
        EXPECT_EQ(out[count], 0xAB) << "written beyond the run";
      }
    }
  }
}

}  // namespace
}  // namespace pixmuta::image
