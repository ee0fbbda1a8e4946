#include "image/row_stream.h"

#include "image/image_buffer.h"

namespace pixmuta::image {

BmpFrame PlainBmpFrame(int width, int height) {
  BmpFrame frame;
  ImageBuffer headers;
  headers.bytes.assign(kHeadersSize, 0);
  const std::uint64_t stride = (3 * std::uint64_t(width) + 3) / 4 * 4;
  headers.bytes[0] = 'B';
  headers.bytes[1] = 'M';
  WriteU32(headers, kBfSize, static_cast<std::uint32_t>(kHeadersSize + stride * height));
  WriteU32(headers, kBfOffBits, kHeadersSize);
  WriteU32(headers, kBiSize, kInfoHeaderSize);
  WriteU32(headers, kBiWidth, static_cast<std::uint32_t>(width));
  WriteU32(headers, kBiHeight, static_cast<std::uint32_t>(height));
  WriteU16(headers, kBiPlanes, 1);
  WriteU16(headers, kBiBitCount, 24);
  frame.before = std::move(headers.bytes);
  return frame;
}

}  // namespace pixmuta::image
