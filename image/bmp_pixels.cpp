#include "image/bmp_pixels.h"

namespace pixmuta::image {

namespace {

Bgr PaletteEntry(const ImageBuffer& image, const BmpLayout& layout, unsigned entry) {
  if (entry >= layout.paletteEntries) return Bgr{};
  const std::uint8_t* p = image.data() + layout.paletteStart + entry * layout.entrySize;
  return Bgr{p[0], p[1], p[2]};
}

// Five bits widened to eight, so that 31 becomes 255.
std::uint8_t Widen5(unsigned value) {
  return static_cast<std::uint8_t>((value << 3) | (value >> 2));
}

}  // namespace

Bgr SourcePixel(const ImageBuffer& image, const BmpLayout& layout, const std::uint8_t* row,
                int column) {
  const unsigned j = static_cast<unsigned>(column);
  switch (layout.bitCount) {
    case 1:
      return PaletteEntry(image, layout, (row[j / 8] >> (7 - j % 8)) & 1u);
    case 4:
      return PaletteEntry(image, layout, j % 2 == 0 ? row[j / 2] >> 4 : row[j / 2] & 0x0Fu);
    case 8:
      return PaletteEntry(image, layout, row[j]);
    case 16: {
      const unsigned value = row[2 * j] | (row[2 * j + 1] << 8);
      return Bgr{Widen5(value & 0x1Fu), Widen5((value >> 5) & 0x1Fu),
                 Widen5((value >> 10) & 0x1Fu)};
    }
    case 32:
      return Bgr{row[4 * j], row[4 * j + 1], row[4 * j + 2]};
    default:  // 24
      return Bgr{row[3 * j], row[3 * j + 1], row[3 * j + 2]};
  }
}

}  // namespace pixmuta::image
