#pragma once
// The language's pseudo-random generator: the same sequence on every platform.

#include <cstdint>

namespace pixmuta::vm {

// Advances state (state * 214013 + 2531011, modulo 2^32) and gives bits 16 to 30 of the
// new state: 0 to 32767.
inline int NextRandom(std::uint32_t& state) {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFFu);
}

}  // namespace pixmuta::vm
