#pragma once
// The one background both programs lay transparent pixels on: black. A colour sample is
// scaled by its alpha (both 0..255), rounded.

#include <cstdint>

namespace pixmuta::image {

constexpr std::uint8_t LaidOnBlack(unsigned colour, unsigned alpha) {
  return static_cast<std::uint8_t>((colour * alpha + 127) / 255);
}

}  // namespace pixmuta::image
