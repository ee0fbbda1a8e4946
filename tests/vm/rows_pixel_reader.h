#pragma once
// A PixelReader over generated 24-bit rows that it also exposes, so that the executors read
// its pixels in place while RunCode asks Read. Read is written out on its own, as the filter
// run's reader answers: positions truncated toward zero, outside (or NaN) failing without a
// message, codes other than R, G and B succeeding with the result left alone.

#include <cstdint>
#include <vector>

#include "vm/exec_code.h"

namespace pixmuta::vm::test {

constexpr int kRowsWidth = 300;  // more than one block
constexpr int kRowsHeight = 3;

// The byte of channel (0 blue, 1 green, 2 red) at x, y counted from the top.
std::uint8_t RowsByte(int x, int y, int channel);

class RowsPixelReader final : public PixelReader {
 public:
  RowsPixelReader();
  int Read(std::uint32_t code, const void* const* args, double* result, char* errorText) override;

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace pixmuta::vm::test
