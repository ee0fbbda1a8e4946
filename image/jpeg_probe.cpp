/*
 * Compares the first three bytes, checking count before reading any.
 */
#include "image/jpeg_codec.h"

namespace pixmuta::image {

bool IsJpegData(const std::uint8_t* bytes, std::size_t count) {
  return count >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

}  // namespace pixmuta::image
