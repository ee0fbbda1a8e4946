#include "image/exif_orientation.h"

#include <cstddef>
#include <cstring>

#include "image/byte_order.h"

namespace pixmuta::image {
namespace {

constexpr std::uint16_t kOrientationTag = 274;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kIfdEntrySize = 12;
constexpr std::uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};

// The TIFF block of an EXIF segment, read in the byte order its header names. Every read
// is checked against the block's size by the caller.
struct TiffBlock {
  const std::uint8_t* bytes;
  std::size_t size;
  bool bigEndian;

  std::uint16_t U16(std::size_t offset) const {
    return bigEndian ? BigEndian16(bytes + offset) : LittleEndian16(bytes + offset);
  }
  std::uint32_t U32(std::size_t offset) const {
    return bigEndian ? BigEndian32(bytes + offset) : LittleEndian32(bytes + offset);
  }
};

// Tag 274 of the first IFD of a TIFF block; 1 when it is absent or anything is amiss.
int OrientationInTiff(const std::uint8_t* bytes, std::size_t size) {
  if (size < 8) return 1;
  TiffBlock tiff{bytes, size, false};
  if (bytes[0] == 'M' && bytes[1] == 'M') {
    tiff.bigEndian = true;
  } else if (!(bytes[0] == 'I' && bytes[1] == 'I')) {
    return 1;
  }
  if (tiff.U16(2) != 42) return 1;
  const std::uint64_t ifd = tiff.U32(4);
  if (ifd < 8 || ifd + 2 > size) return 1;
  const std::uint64_t entries = tiff.U16(ifd);
  for (std::uint64_t i = 0; i < entries; ++i) {
    const std::uint64_t entry = ifd + 2 + i * kIfdEntrySize;
    if (entry + kIfdEntrySize > size) return 1;
    if (tiff.U16(entry) != kOrientationTag) continue;
    if (tiff.U16(entry + 2) != kShortType || tiff.U32(entry + 4) != 1) return 1;
    const int value = tiff.U16(entry + 8);
    return value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

struct Point {
  int x, y;
};

// The pixel of the stored image (width x height) that is seen at (x, y) once it is turned.
Point Seen(int orientation, int x, int y, int width, int height) {
  switch (orientation) {
    case 2: return {width - 1 - x, y};
    case 3: return {width - 1 - x, height - 1 - y};
    case 4: return {x, height - 1 - y};
    case 5: return {y, x};
    case 6: return {y, height - 1 - x};
    case 7: return {width - 1 - y, height - 1 - x};
    case 8: return {width - 1 - y, x};
    default: return {x, y};
  }
}

}  // namespace

int ExifOrientation(const std::uint8_t* bytes, std::size_t size) {
  if (bytes == nullptr || size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return 1;
  // The segments before the first scan, each a marker and a two-byte length that counts
  // itself; the EXIF block is the first APP1 that begins "Exif\0\0".
  std::size_t position = 2;
  for (;;) {
    if (position + 2 > size || bytes[position] != 0xFF) return 1;
    const std::uint8_t marker = bytes[position + 1];
    if (marker == 0xFF) {  // a fill byte before the marker
      ++position;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return 1;              // the scan or the end: no EXIF
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length follows
      position += 2;
      continue;
    }
    if (position + 4 > size) return 1;
    const std::size_t length = BigEndian16(bytes + position + 2);
    if (length < 2 || length > size - position - 2) return 1;
    const std::uint8_t* data = bytes + position + 4;
    const std::size_t dataSize = length - 2;
    if (marker == 0xE1 && dataSize >= sizeof kExifHeader &&
        std::memcmp(data, kExifHeader, sizeof kExifHeader) == 0) {
      return OrientationInTiff(data + sizeof kExifHeader, dataSize - sizeof kExifHeader);
    }
    position += 2 + length;
  }
}

ImagePtr OrientedImage(const ImageBuffer& image, int orientation) {
  if (image.size() < kHeadersSize || ReadU16(image, kBiBitCount) != 24) return nullptr;
  const int width = ImageWidth(image), height = ImageHeight(image);
  if (width <= 0 || height <= 0) return nullptr;
  const std::uint64_t stride = ImageStride(image);
  if (ReadU32(image, kBfOffBits) + stride * std::uint64_t(height) > image.size()) return nullptr;
  if (orientation < 1 || orientation > 8) orientation = 1;

  const bool swapsSides = orientation >= 5;
  ImagePtr turned = swapsSides ? NewImage24(height, width) : NewImage24(width, height);
  if (!turned) return nullptr;
  const int turnedWidth = ImageWidth(*turned), turnedHeight = ImageHeight(*turned);
  // Along a row of the turned image the stored pixel seen moves by one fixed step: along
  // a stored row or column, one way or the other.
  const std::ptrdiff_t offBits = ReadU32(image, kBfOffBits);
  auto storedOffset = [&](Point p) {
    return offBits + std::ptrdiff_t(height - 1 - p.y) * std::ptrdiff_t(stride) + 3 * p.x;
  };
  for (int y = 0; y < turnedHeight; ++y) {
    const std::ptrdiff_t first = storedOffset(Seen(orientation, 0, y, width, height));
    const std::ptrdiff_t step = storedOffset(Seen(orientation, 1, y, width, height)) - first;
    std::uint8_t* out = turned->data() + PixelOffset(*turned, 0, y);
    for (std::ptrdiff_t x = 0, at = first; x < turnedWidth; ++x, out += 3, at += step) {
      std::memcpy(out, image.data() + at, 3);
    }
  }
  return turned;
}

}  // namespace pixmuta::image
