#pragma once
// The byte a channel result becomes: negative and not-a-number give 0, above 255 gives 255,
// everything else is truncated toward zero (254.9 -> 254).

#include <cstdint>

namespace pixmuta::filter {

// Written without branches, so that a loop of them runs on vectors.
inline std::uint8_t Byte(double v) {
  const double low = v >= 0.0 ? v : 0.0;  // NaN fails the comparison too
  const double clamped = low > 255.0 ? 255.0 : low;
  return static_cast<std::uint8_t>(static_cast<int>(clamped));
}

}  // namespace pixmuta::filter
