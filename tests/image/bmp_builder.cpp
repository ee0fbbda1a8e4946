/*
 * Lays out a BMP file in memory from a TestBmp, and overwrites single fields in finished bytes.
 * The sizes and offsets are worked out first, because the file header that states them is written
 * ahead of the info header, masks, palette and rows. Width, height and rows are not checked
 * against each other.
 */
#include "bmp_builder.h"

#include <algorithm>

#include "byte_builder.h"

namespace pixmuta::image::testing {

std::vector<std::uint8_t> BuildBmp(const TestBmp& bmp) {
  const std::size_t headerSize = bmp.coreHeader ? 12 : bmp.infoSize;
  const std::size_t entrySize = bmp.coreHeader ? 3 : 4;
  const std::size_t bits = static_cast<std::size_t>(bmp.width) * bmp.bitCount;
  // Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words or 16 bytes.
  const std::size_t stride = (bits + 31) / 32 * 4;
  // Masks follow only a 40-byte header, and a fourth one is dropped; three move the pixels back by
  // 12 bytes.
  const std::size_t masksAfter =
      headerSize == 40 ? 4 * std::min<std::size_t>(bmp.masks.size(), 3) : 0;
  const std::size_t offBits = 14 + headerSize + masksAfter + entrySize * bmp.palette.size();
  const std::size_t fileSize = offBits + stride * bmp.rows.size();

  ByteBuilder b;
  b.Text("BM").U32(static_cast<std::uint32_t>(fileSize)).U16(0).U16(0);
  b.U32(static_cast<std::uint32_t>(offBits));
  if (bmp.coreHeader) {
    b.U32(12).U16(static_cast<unsigned>(bmp.width)).U16(static_cast<unsigned>(bmp.height));
    b.U16(1).U16(bmp.bitCount);
  } else {
    b.U32(static_cast<std::uint32_t>(headerSize))
        .I32(bmp.width)
        .I32(bmp.height)
        .U16(1)
        .U16(bmp.bitCount)
        .U32(bmp.compression);
    b.U32(0).U32(2835).U32(2835).U32(static_cast<std::uint32_t>(bmp.palette.size())).U32(0);
    if (headerSize > 40) {
      for (std::size_t i = 0; i < 4; ++i) b.U32(i < bmp.masks.size() ? bmp.masks[i] : 0);
      // The masks end at byte 56 of the header, leaving 52 bytes in a V4 header and 68 in a V5
      // one.
      b.Fill(headerSize - 56, 0);
    } else {
      for (std::size_t i = 0; 4 * i < masksAfter; ++i) b.U32(bmp.masks[i]);
    }
  }
  for (const auto& entry : bmp.palette) {
    b.U8(entry[0]).U8(entry[1]).U8(entry[2]);
    if (entrySize == 4) b.U8(0);
  }
  for (const auto& row : bmp.rows) {
    b.Bytes(row);
    // Padding of a recognisable value, so a reader that copies it shows.
    if (row.size() < stride) b.Fill(stride - row.size(), 0xEE);
  }
  return b.bytes();
}

void Patch32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  // at() throws std::out_of_range for an offset past the end.
  for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

void Patch16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value) {
  bytes.at(offset) = static_cast<std::uint8_t>(value);
  bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace pixmuta::image::testing
