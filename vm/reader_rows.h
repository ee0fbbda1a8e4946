#pragma once
// The 24-bit pixel rows a PixelReader may answer R(x, y), G(x, y) and B(x, y) from, so that
// the executors can read a pixel's byte in place: rows stored bottom up, each pixel three
// bytes (blue, green, red). R(x, y, n), G(x, y, n), B(x, y, n), width(n) and height(n) read
// image n of a set whose image 0 is the one being filtered.

#include <cstddef>
#include <cstdint>

#include "vm/assertion.h"
#include "vm/op_codes.h"

namespace pixmuta::vm {

struct PixelRows {
  const std::uint8_t* bottom = nullptr;  // the first stored row: the bottom row of the image
  int width = 0;
  int height = 0;
  int stride = 0;
  // Of image 0: the images R(x, y, n) and the like read, this one first; none (null) when
  // the reader answers only R(x, y), G(x, y) and B(x, y) in place.
  const PixelRows* images = nullptr;
  int imageCount = 0;
};

// The byte of the code's channel within a pixel, or -1 for a code that is not R, G or B.
inline int PixelChannelByte(std::uint32_t code) {
  switch (code) {
    case kRedPixelCode: return 2;
    case kGreenPixelCode: return 1;
    case kBluePixelCode: return 0;
    default: return -1;
  }
}

// Whether a position lies in 0..limit-1 once truncated toward zero; never for a NaN.
inline bool InPixelRange(double value, int limit) {
  return value > -1.0 && value < static_cast<double>(limit);
}

// Image 0 and at most this many other images.
constexpr int kMaxOtherImages = 15;
constexpr int kMaxImages = 1 + kMaxOtherImages;

// The rows of image number (truncated toward zero like a position) of the count images,
// or null for a number that names none of them.
inline const PixelRows* NumberedImage(const PixelRows* images, int count, double number) {
  if (!InPixelRange(number, count)) return nullptr;
  return &images[static_cast<int>(number)];
}

// The channel's byte at a position that InPixelRange accepts in both coordinates.
inline double PixelByte(const PixelRows& rows, int channel, double x, double y) {
  PIXMUTA_ASSERT(InPixelRange(x, rows.width) && InPixelRange(y, rows.height));
  PIXMUTA_ASSERT(channel >= 0 && channel <= 2);
  const int column = static_cast<int>(x);
  const int row = rows.height - 1 - static_cast<int>(y);
  return rows.bottom[std::size_t(row) * std::size_t(rows.stride) + 3 * std::size_t(column) +
                     std::size_t(channel)];
}

}  // namespace pixmuta::vm
