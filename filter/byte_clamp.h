#pragma once
// The byte a channel result becomes: negative and not-a-number give 0, above 255 gives 255,
// everything else is truncated toward zero (254.9 -> 254).

#include <cstdint>

namespace pixmuta::filter {

inline std::uint8_t Byte(double v) {
  if (!(v >= 0.0)) return 0;
  if (v > 255.0) return 255;
  return static_cast<std::uint8_t>(v);
}

}  // namespace pixmuta::filter
