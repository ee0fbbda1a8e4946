#include "image/image_buffer.h"

#include <algorithm>
#include <new>
#include <utility>

#include "image/byte_order.h"
#include "image/large_block.h"

namespace pixmuta::image {

std::uint16_t ReadU16(const ImageBuffer& image, std::size_t offset) {
  return LittleEndian16(image.data() + offset);
}

std::uint32_t ReadU32(const ImageBuffer& image, std::size_t offset) {
  return LittleEndian32(image.data() + offset);
}

std::int32_t ReadI32(const ImageBuffer& image, std::size_t offset) {
  return static_cast<std::int32_t>(ReadU32(image, offset));
}

void WriteU16(ImageBuffer& image, std::size_t offset, std::uint16_t value) {
  std::uint8_t* p = image.data() + offset;
  p[0] = static_cast<std::uint8_t>(value);
  p[1] = static_cast<std::uint8_t>(value >> 8);
}

void WriteU32(ImageBuffer& image, std::size_t offset, std::uint32_t value) {
  std::uint8_t* p = image.data() + offset;
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

int ImageWidth(const ImageBuffer& image) { return ReadI32(image, kBiWidth); }

int ImageHeight(const ImageBuffer& image) { return ReadI32(image, kBiHeight); }

int ImageStride(const ImageBuffer& image) {
  // The product is formed in 64 bits so that it cannot overflow an int. Rows are padded to whole
  // 32-bit units: 5 pixels of 24 bits are 120 bits, raised to 128, or 16 bytes.
  long long bits = static_cast<long long>(ImageWidth(image)) * ReadU16(image, kBiBitCount);
  if (bits % 32 != 0) bits += 32 - bits % 32;
  return static_cast<int>(bits / 8);
}

bool IsCompressed(const ImageBuffer& image) {
  const std::uint32_t compression = ReadU32(image, kBiCompression);
  if (compression == kBitFields) {
    const int bits = ReadU16(image, kBiBitCount);
    return bits != 16 && bits != 32;  // bit fields store 16- and 32-bit pixels uncompressed
  }
  return compression != 0;
}

ImagePtr NewImage(std::size_t size) {
  if (size > kMaxImageBytes) return nullptr;
  try {
    auto image = std::make_unique<ImageBuffer>();
    ReserveLargeBlock(image->bytes, size);
    image->bytes.assign(size, 0);
    return image;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool FitsImage24(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return false;
  const std::uint64_t stride = (3 * std::uint64_t(width) + 3) / 4 * 4;
  return stride <= (kMaxImageBytes - kHeadersSize) / std::uint64_t(height);
}

ImagePtr NewImage24(std::int64_t width, std::int64_t height) {
  if (!FitsImage24(width, height)) return nullptr;
  const std::uint64_t stride = (3 * std::uint64_t(width) + 3) / 4 * 4;
  ImagePtr image =
      NewImage(static_cast<std::size_t>(stride * std::uint64_t(height) + kHeadersSize));
  if (!image) return nullptr;
  image->bytes[0] = 'B';
  image->bytes[1] = 'M';
  WriteU32(*image, kBfSize, static_cast<std::uint32_t>(image->size()));
  WriteU32(*image, kBfOffBits, kHeadersSize);
  WriteU32(*image, kBiSize, kInfoHeaderSize);
  WriteU32(*image, kBiWidth, static_cast<std::uint32_t>(width));
  WriteU32(*image, kBiHeight, static_cast<std::uint32_t>(height));
  WriteU16(*image, kBiPlanes, 1);
  WriteU16(*image, kBiBitCount, 24);
  return image;
}

ImagePtr DuplicateImage(const ImageBuffer& image) {
  if (image.size() < kHeadersSize) return nullptr;
  const std::size_t size = ReadU32(image, kBfSize);
  if (size > image.size() || size > kMaxImageBytes) return nullptr;
  try {
    auto copy = std::make_unique<ImageBuffer>();
    ReserveLargeBlock(copy->bytes, size);
    copy->bytes.assign(image.bytes.begin(), image.bytes.begin() + std::ptrdiff_t(size));
    copy->corePalette = image.corePalette;
    return copy;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void FreeImage(ImagePtr& image) { image.reset(); }

// Rows are stored bottom-up: with 2 rows, a stride of 16 and pixels starting at 54, y = 0 is at 70
// and y = 1 at 54. The 3 * x holds for 24-bit images only.
int PixelOffset(const ImageBuffer& image, int x, int y) {
  return static_cast<int>(ReadU32(image, kBfOffBits)) +
         (ImageHeight(image) - 1 - y) * ImageStride(image) + 3 * x;
}

// Corners are put in order but not clipped to width and height: (9, 2) and (4, 7) give left 4, top
// 2, right 9, bottom 7.
PixelRange NormaliseSelection(const SelectionRect& selection, int width, int height) {
  if (selection.x1 == selection.x2 || selection.y1 == selection.y2) {
    return PixelRange{0, 0, width - 1, height - 1};
  }
  PixelRange range{selection.x1, selection.y1, selection.x2, selection.y2};
  if (range.right < range.left) std::swap(range.left, range.right);
  if (range.bottom < range.top) std::swap(range.top, range.bottom);
  return range;
}

}  // namespace pixmuta::image
