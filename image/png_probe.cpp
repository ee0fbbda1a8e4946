/*
 * Tells PNG data by its signature alone; fewer bytes than that never match.
 */
#include "image/png_codec.h"

#include <cstring>

namespace pixmuta::image {

bool IsPngData(const std::uint8_t* bytes, std::size_t count) {
  return count >= sizeof kPngSignature &&
         std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0;
}

}  // namespace pixmuta::image
