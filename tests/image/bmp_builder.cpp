#include "bmp_builder.h"

#include "byte_builder.h"

namespace pixmuta::image::testing {

std::vector<std::uint8_t> BuildBmp(const BmpSpec& spec) {
  const std::size_t headerSize = spec.coreHeader ? 12 : 40;
  const std::size_t entrySize = spec.coreHeader ? 3 : 4;
  const std::size_t bits = static_cast<std::size_t>(spec.width) * spec.bitCount;
  const std::size_t stride = (bits + 31) / 32 * 4;
  const std::size_t offBits = 14 + headerSize + entrySize * spec.palette.size();
  const std::size_t fileSize = offBits + stride * spec.rows.size();

  ByteBuilder b;
  b.Text("BM").U32(static_cast<std::uint32_t>(fileSize)).U16(0).U16(0);
  b.U32(static_cast<std::uint32_t>(offBits));
  if (spec.coreHeader) {
    b.U32(12).U16(static_cast<unsigned>(spec.width)).U16(static_cast<unsigned>(spec.height));
    b.U16(1).U16(spec.bitCount);
  } else {
    b.U32(40).I32(spec.width).I32(spec.height).U16(1).U16(spec.bitCount).U32(spec.compression);
    b.U32(0).U32(2835).U32(2835).U32(static_cast<std::uint32_t>(spec.palette.size())).U32(0);
  }
  for (const auto& entry : spec.palette) {
    b.U8(entry[0]).U8(entry[1]).U8(entry[2]);
    if (entrySize == 4) b.U8(0);
  }
  for (const auto& row : spec.rows) {
    b.Bytes(row);
    // Padding of a recognisable value, so a reader that copies it shows.
    if (row.size() < stride) b.Fill(stride - row.size(), 0xEE);
  }
  return b.bytes();
}

void Patch32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

void Patch16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value) {
  bytes.at(offset) = static_cast<std::uint8_t>(value);
  bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace pixmuta::image::testing
