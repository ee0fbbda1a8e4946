#pragma once
// A PixelReader over generated 24-bit rows that it also exposes, so that the executors read
// its pixels in place while RunCode asks Read. Read is written out on its own, as the filter
// run's reader answers: positions and image numbers truncated toward zero, outside (or NaN)
// failing without a message, codes other than the pixel and size reads succeeding with the
// result left alone. Images 1 and 2 of R(x, y, n) and the like are of other sizes.

#include <array>
#include <cstdint>
#include <vector>

#include "vm/exec_code.h"

namespace pixmuta::vm::test {

constexpr int kRowsWidth = 300;  // more than one block
constexpr int kRowsHeight = 3;
constexpr int kRowsImageCount = 3;
// The width and height of each image.
constexpr int kRowsImageWidth[kRowsImageCount] = {kRowsWidth, 150, 1};
constexpr int kRowsImageHeight[kRowsImageCount] = {kRowsHeight, 5, 1};

// The byte of channel (0 blue, 1 green, 2 red) at x, y counted from the top.
std::uint8_t RowsByte(int x, int y, int channel);
// The same of another image.
std::uint8_t RowsByte(int image, int x, int y, int channel);

class RowsPixelReader final : public PixelReader {
 public:
  RowsPixelReader();
  int Read(std::uint32_t code, const void* const* args, double* result, char* errorText) override;

 private:
  std::array<std::vector<std::uint8_t>, kRowsImageCount> bytes_;
  std::array<PixelRows, kRowsImageCount> rows_;
};

}  // namespace pixmuta::vm::test
