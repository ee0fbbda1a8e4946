#pragma once
// Numbers where an operation needs an integer: truncated toward zero to 64 bits, then the
// low 32 bits as a signed integer.

#include <cmath>
#include <cstdint>

namespace pixmuta::vm {

// Whether x converts at all: not a NaN and inside the signed 64-bit range.
inline bool FitsInt64(double x) { return x >= -9223372036854775808.0 && x < 9223372036854775808.0; }

// The converted value; a number that does not convert gives 0.
inline std::int32_t ToInt32(double x) {
  if (!FitsInt64(x)) return 0;
  const auto wide = static_cast<std::uint64_t>(static_cast<std::int64_t>(x));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(wide & 0xFFFFFFFFu));
}

}  // namespace pixmuta::vm
