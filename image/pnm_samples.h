#pragma once
// The samples of a PPM/PGM raster: counting them, and reading them scaled to 0..255.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/image_codecs.h"

namespace pixmuta::image {

// Bytes per sample of a binary raster: two (most significant first) above maxval 255.
constexpr std::uint64_t SampleWidth(std::int32_t maxval) { return maxval > 255 ? 2 : 1; }

// How many plain-text samples (runs of decimal digits) the bytes hold, counting no further
// than enough.
std::uint64_t CountPlainSamples(const std::uint8_t* bytes, std::size_t size, std::uint64_t enough);

// Hands out the samples of a raster in file order, each scaled from 0..maxval to 0..255
// ((v * 255 + maxval / 2) / maxval, a sample above maxval counting as maxval); 0 once the
// data has run out.
class SampleReader {
 public:
  SampleReader(const std::vector<std::uint8_t>& raster, bool plainText, std::int32_t maxval);

  std::uint8_t Next();

 private:
  std::uint32_t NextBinary();
  std::uint32_t NextNumber();

  const std::vector<std::uint8_t>& raster_;
  bool plainText_;
  std::uint32_t maxval_;
  std::size_t position_ = 0;
};

// The samples in file order laid into the sink's rows from the top, one at a time: three to
// a pixel (red, green, blue) when colour, else one grey level for all three channels. The
// sink has begun with width x height.
void LaySamples(SampleReader& samples, std::uint64_t width, std::uint64_t height, bool colour,
                RowSink& sink);

// The samples of a binary raster (P6, P5) converted many at a time, each to the byte
// SampleReader gives for it: scaled from 0..maxval to 0..255 through a table made once, 0
// beyond the end of the data.
class BinarySamples {
 public:
  // maxval as SampleReader takes it: 0 or below counts as 255.
  BinarySamples(const std::vector<std::uint8_t>& raster, std::int32_t maxval);

  // Samples first .. first + count - 1, in file order, into out.
  void Convert(std::uint64_t first, std::size_t count, std::uint8_t* out) const;

 private:
  const std::vector<std::uint8_t>& raster_;
  bool wide_;                        // two bytes to a sample, most significant first
  bool identity_;                    // maxval 255: every byte is its own level
  std::uint64_t available_;          // the samples the raster holds whole
  std::vector<std::uint8_t> level_;  // the level of each stored value
};

}  // namespace pixmuta::image
