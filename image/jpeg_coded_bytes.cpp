#include <cstdint>

#include "image/jpeg_bounds.h"

namespace pixmuta::image {
namespace {

bool IsMetadata(std::uint8_t marker) {
  return (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;  // APP0-15, COM
}

bool StandsAlone(std::uint8_t marker) {
  return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9);  // TEM, RST0-7, SOI, EOI
}

}  // namespace

std::uint64_t JpegCodedBytes(const std::uint8_t* bytes, std::size_t count) {
  std::uint64_t metadata = 0;
  std::size_t position = 2;  // past the start of image
  while (position + 1 < count) {
    const std::uint8_t first = bytes[position], second = bytes[position + 1];
    // Coded data, a stuffed zero, a fill byte or a marker without a segment.
    if (first != 0xFF || second == 0xFF || second == 0x00 || StandsAlone(second)) {
      position += (first == 0xFF && second != 0xFF) ? 2 : 1;
      continue;
    }
    if (position + 3 >= count) break;
    const std::size_t length = std::size_t(bytes[position + 2]) << 8 | bytes[position + 3];
    const std::size_t segment = 2 + (length < 2 ? 2 : length);
    if (IsMetadata(second)) {
      metadata += segment <= count - position ? segment : count - position;
    }
    position += segment;
  }
  return count - metadata;
}

}  // namespace pixmuta::image
