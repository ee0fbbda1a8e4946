/*
 * Finds what a conversion to 24 bits would lose, without converting. BmpLosses reads masks and
 * pixels only once CheckBmpLayout reports kSound; other blocks get the default, empty-handed
 * result.
 */
#include <algorithm>
#include <cstdint>

#include "image/bmp_file.h"
#include "image/bmp_layout.h"
#include "image/bmp_pixels.h"

namespace pixmuta::image {
namespace {

// Whether some pixel's alpha field is not all ones.
bool AnyAlphaBelowFull(const ImageBuffer& image, const BmpLayout& layout) {
  const std::uint32_t mask = layout.alphaMask;
  const int bytes = layout.bitCount / 8;
  for (int y = 0; y < layout.height; ++y) {
    const std::uint8_t* p = image.data() + layout.offBits + y * layout.stride;
    for (int x = 0; x < layout.width; ++x, p += bytes) {
      std::uint32_t pixel = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8);
      if (bytes == 4) pixel |= (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
      // The whole field must be set: under mask 0xF0000000 a pixel 0xE0000000 counts as not
      // opaque.
      if ((pixel & mask) != mask) return true;
    }
  }
  return false;
}

}  // namespace

ImageLosses BmpLosses(const ImageBuffer& image) {
  ImageLosses losses;
  BmpLayout layout;
  if (CheckBmpLayout(image, layout) != LayoutStatus::kSound) return losses;
  if (layout.bitCount != 16 && layout.bitCount != 32) return losses;
  const int widest = std::max(
      {FieldWidth(layout.redMask), FieldWidth(layout.greenMask), FieldWidth(layout.blueMask)});
  // The widest field decides: 10-bit colours report 10, while 8 bits or fewer leave the field
  // untouched.
  if (widest > 8) losses.reducedFromBits = widest;
  losses.alphaDropped = layout.alphaMask != 0 && AnyAlphaBelowFull(image, layout);
  return losses;
}

}  // namespace pixmuta::image
