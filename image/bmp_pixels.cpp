/*
 * Turns one stored pixel into blue, green and red bytes. SourcePixel chooses by bit count: up to 8
 * bits the pixel is a palette index, 16 and 32 bits are split by the layout's masks, and 24 bits
 * are copied. It checks neither row nor column, so the layout must come from a kSound check.
 */
#include "image/bmp_pixels.h"

namespace pixmuta::image {

namespace {

Bgr PaletteEntry(const ImageBuffer& image, const BmpLayout& layout, unsigned entry) {
  if (entry >= layout.paletteEntries) return Bgr{};
  const std::uint8_t* p = image.data() + layout.paletteStart + entry * layout.entrySize;
  return Bgr{p[0], p[1], p[2]};
}

// The field of pixel under mask widened to eight bits by repeating its bits (five bits
// 31 become 255), or cut to its eight highest bits.
std::uint8_t Field(std::uint32_t pixel, std::uint32_t mask) {
  // Without this return the search for the lowest set bit would never find one.
  if (mask == 0) return 0;
  int shift = 0;
  while ((mask >> shift & 1u) == 0) ++shift;
  const int width = FieldWidth(mask);
  const std::uint32_t value = (pixel & mask) >> shift;
  if (width >= 8) return static_cast<std::uint8_t>(value >> (width - 8));
  std::uint32_t repeated = 0;
  int filled = 0;
  // Five bits 22 (10110) become 22 * 32 + 22 = 726 in ten bits, and dropping the two extra bits
  // gives 181.
  for (; filled < 8; filled += width) repeated = (repeated << width) | value;
  return static_cast<std::uint8_t>(repeated >> (filled - 8));
}

Bgr Masked(const BmpLayout& layout, std::uint32_t pixel) {
  return Bgr{Field(pixel, layout.blueMask), Field(pixel, layout.greenMask),
             Field(pixel, layout.redMask)};
}

}  // namespace

int FieldWidth(std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while ((mask >> shift & 1u) == 0) ++shift;
  // Gaps count as part of the span: 0x0F0F is 12 wide. The test against 32 prevents an undefined
  // shift when bit 31 is set.
  int width = 0;
  while (shift + width < 32 && (mask >> (shift + width)) != 0) ++width;
  return width;
}

Bgr SourcePixel(const ImageBuffer& image, const BmpLayout& layout, const std::uint8_t* row,
                int column) {
  const unsigned j = static_cast<unsigned>(column);
  switch (layout.bitCount) {
    // The leftmost pixel is the highest bit: column 10 is byte 1, shifted right by 5.
    case 1: return PaletteEntry(image, layout, (row[j / 8] >> (7 - j % 8)) & 1u);
    case 4: return PaletteEntry(image, layout, j % 2 == 0 ? row[j / 2] >> 4 : row[j / 2] & 0x0Fu);
    case 8: return PaletteEntry(image, layout, row[j]);
    case 16: return Masked(layout, static_cast<std::uint32_t>(row[2 * j] | (row[2 * j + 1] << 8)));
    case 32: {
      const std::uint8_t* p = row + 4 * j;
      return Masked(layout, static_cast<std::uint32_t>(p[0]) |
                                (static_cast<std::uint32_t>(p[1]) << 8) |
                                (static_cast<std::uint32_t>(p[2]) << 16) |
                                (static_cast<std::uint32_t>(p[3]) << 24));
    }
    default:  // 24
      return Bgr{row[3 * j], row[3 * j + 1], row[3 * j + 2]};
  }
}

}  // namespace pixmuta::image
