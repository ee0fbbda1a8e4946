/*
 * Fills a bottom-up picture from a formula and answers Read from the same formula, not from the
 * stored bytes, so a wrong row or channel offset in an executor shows up as a difference.
 */
#include "rows_pixel_reader.h"

#include <cmath>

#include "vm/op_codes.h"

namespace pixmuta::vm::test {
namespace {

constexpr int kStride = (kRowsWidth * 3 + 3) / 4 * 4;

bool Position(const void* arg, int limit, int& index) {
  if (arg == nullptr) return false;
  const double value = std::trunc(*static_cast<const double*>(arg));
  // The range is checked before the cast, since converting NaN or an oversized double to int is
  // undefined. -0.5 has already become -0 and counts as 0.
  if (std::isnan(value) || value < 0 || value >= limit) return false;
  index = static_cast<int>(value);
  return true;
}

}  // namespace

std::uint8_t RowsByte(int x, int y, int channel) {
  return static_cast<std::uint8_t>((x * 37 + y * 101 + channel * 71 + x * y) % 256);
}

RowsPixelReader::RowsPixelReader() : bytes_(std::size_t(kStride) * kRowsHeight, 0xEE) {
  for (int y = 0; y < kRowsHeight; ++y) {
    // The top row is stored last: y = 0 starts at byte 2 * 900 = 1800.
    std::uint8_t* row = bytes_.data() + std::size_t(kRowsHeight - 1 - y) * kStride;
    for (int x = 0; x < kRowsWidth; ++x) {
      for (int c = 0; c < 3; ++c) row[3 * x + c] = RowsByte(x, y, c);
    }
  }
  ExposeRows(PixelRows{bytes_.data(), kRowsWidth, kRowsHeight, kStride});
}

int RowsPixelReader::Read(std::uint32_t code, const void* const* args, double* result,
                          char* /*errorText*/) {
  int channel = -1;
  if (code == kRedPixelCode) channel = 2;
  if (code == kGreenPixelCode) channel = 1;
  if (code == kBluePixelCode) channel = 0;
  if (channel < 0) return 1;
  int x = 0;
  int y = 0;
  if (!Position(args[0], kRowsWidth, x) || !Position(args[1], kRowsHeight, y)) return 0;
  *result = RowsByte(x, y, channel);
  return 1;
}

}  // namespace pixmuta::vm::test
