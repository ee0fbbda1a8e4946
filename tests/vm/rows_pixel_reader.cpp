#include "rows_pixel_reader.h"

#include <cmath>

#include "vm/op_codes.h"

namespace pixmuta::vm::test {
namespace {

int StrideOf(int width) { return (width * 3 + 3) / 4 * 4; }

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

std::uint8_t RowsByte(int image, int x, int y, int channel) {
  if (image == 0) return RowsByte(x, y, channel);
  return static_cast<std::uint8_t>((x * 13 + y * 29 + channel * 83 + image * 47) % 256);
}

RowsPixelReader::RowsPixelReader() {
  for (int n = 0; n < kRowsImageCount; ++n) {
    const int width = kRowsImageWidth[n];
    const int height = kRowsImageHeight[n];
    const int stride = StrideOf(width);
    bytes_[n].assign(std::size_t(stride) * height, 0xEE);
    for (int y = 0; y < height; ++y) {
      std::uint8_t* row = bytes_[n].data() + std::size_t(height - 1 - y) * stride;
      for (int x = 0; x < width; ++x) {
        for (int c = 0; c < 3; ++c) row[3 * x + c] = RowsByte(n, x, y, c);
      }
    }
    rows_[n] = PixelRows{bytes_[n].data(), width, height, stride};
  }
  rows_[0].images = rows_.data();
  rows_[0].imageCount = kRowsImageCount;
  ExposeRows(rows_[0]);
}

int RowsPixelReader::Read(std::uint32_t code, const void* const* args, double* result,
                          char* /*errorText*/) {
  int image = 0;
  if (code == kImageWidthCode || code == kImageHeightCode) {
    if (!Position(args[0], kRowsImageCount, image)) return 0;
    *result = code == kImageWidthCode ? kRowsImageWidth[image] : kRowsImageHeight[image];
    return 1;
  }
  int channel = -1;
  if (code == kRedPixelCode) channel = 2;
  if (code == kGreenPixelCode) channel = 1;
  if (code == kBluePixelCode) channel = 0;
  if (channel < 0) return 1;
  if (args[2] != nullptr && !Position(args[2], kRowsImageCount, image)) return 0;
  int x = 0;
  int y = 0;
  if (!Position(args[0], kRowsImageWidth[image], x) ||
      !Position(args[1], kRowsImageHeight[image], y)) {
    return 0;
  }
  *result = RowsByte(image, x, y, channel);
  return 1;
}

}  // namespace pixmuta::vm::test
