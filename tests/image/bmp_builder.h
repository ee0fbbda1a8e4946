#pragma once
// Small BMP files for the tests: headers computed from the rows and palette given.

#include <array>
#include <cstdint>
#include <vector>

namespace pixmuta::image::testing {

struct TestBmp {
  std::int32_t width = 1;
  std::int32_t height = 1;  // negative: rows listed top-down
  std::uint16_t bitCount = 24;
  std::uint32_t compression = 0;
  bool coreHeader = false;  // the 12-byte header with 3-byte palette entries
  // 40, or a V4 (108) or V5 (124) header, which holds the masks.
  std::uint32_t infoSize = 40;
  // Red, green, blue and alpha masks: in a V4 or V5 header, else the first three after
  // the 40-byte header.
  std::vector<std::uint32_t> masks;
  std::vector<std::array<std::uint8_t, 3>> palette;  // blue, green, red
  // Stored rows in file order, each without its padding (the builder pads to the stride).
  std::vector<std::vector<std::uint8_t>> rows;
};

std::vector<std::uint8_t> BuildBmp(const TestBmp& bmp);

// Overwrites a little-endian field of a built file.
void Patch32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value);
void Patch16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value);

}  // namespace pixmuta::image::testing
