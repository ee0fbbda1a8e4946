#include "image/row_convert.h"

namespace pixmuta::image {

void SwapRedAndBlue(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i) {
    out[3 * i] = in[3 * i + 2];
    out[3 * i + 1] = in[3 * i + 1];
    out[3 * i + 2] = in[3 * i];
  }
}

void BgrFromGrey(const std::uint8_t* grey, std::uint8_t* out, std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i) {
    out[3 * i] = grey[i];
    out[3 * i + 1] = grey[i];
    out[3 * i + 2] = grey[i];
  }
}

std::size_t GreyFromBgr(const std::uint8_t* in, std::uint8_t* grey, std::size_t pixels) {
  // Whole runs are written first and checked after, so that the loops hold no early exit.
  constexpr std::size_t kRun = 64;
  for (std::size_t first = 0; first < pixels; first += kRun) {
    const std::size_t count = pixels - first < kRun ? pixels - first : kRun;
    const std::uint8_t* p = in + 3 * first;
    unsigned differs = 0;
    for (std::size_t i = 0; i < count; ++i) {
      grey[first + i] = p[3 * i];
      differs |= unsigned(p[3 * i] ^ p[3 * i + 1]) | unsigned(p[3 * i + 1] ^ p[3 * i + 2]);
    }
    if (differs == 0) continue;
    for (std::size_t i = 0; i < count; ++i) {
      if (p[3 * i] != p[3 * i + 1] || p[3 * i + 1] != p[3 * i + 2]) return first + i;
    }
  }
  return pixels;
}

}  // namespace pixmuta::image
