#pragma once
// The samples of a binary PPM/PGM raster (P6, P5) converted many at a time, each to the byte
// SampleReader gives for it: scaled from 0..maxval to 0..255 through a table made once, 0
// beyond the end of the data.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixmuta::image {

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
