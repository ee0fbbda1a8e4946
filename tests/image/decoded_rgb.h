#pragma once
// What the readers of the GIF, TIFF and WebP tests decoded: the image's pixels as red,
// green, blue bytes top row first, and a sink that tells whether an image was ever begun.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "image/image_buffer.h"
#include "image/image_codecs.h"

namespace pixmuta::image::testing {

inline std::vector<std::uint8_t> RgbOf(const ImageBuffer& image) {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < ImageHeight(image); ++y) {
    for (int x = 0; x < ImageWidth(image); ++x) {
      const std::uint8_t* p = image.data() + PixelOffset(image, x, y);
      rgb.insert(rgb.end(), {p[2], p[1], p[0]});
    }
  }
  return rgb;
}

// A sink that refuses every image, counting the images it was asked to begin.
class RefusingSink final : public RowSink {
 public:
  bool Begin(std::int64_t, std::int64_t) override {
    ++begun;
    return false;
  }
  std::uint8_t* Row(std::int64_t) override { return nullptr; }
  void Adopt(ImagePtr) override { ++begun; }
  int begun = 0;
};

// A file the reader of format must refuse: with problem as its reason (any reason when
// problem is empty), and, when that is given or neverBegun, before any image is begun.
inline void ExpectRefused(ReadFormat format, const std::vector<std::uint8_t>& bytes,
                          const std::string& problem, bool neverBegun = false) {
  BufferSource source(bytes);
  RefusingSink sink;
  const DecodeResult result = DecodeImage(format, source, sink);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.problem.empty());
  if (!problem.empty()) {
    EXPECT_EQ(result.problem, problem);
  }
  if (!problem.empty() || neverBegun) {
    EXPECT_EQ(sink.begun, 0);
  }
}

}  // namespace pixmuta::image::testing
