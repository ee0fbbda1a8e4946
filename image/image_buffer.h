#pragma once
// The one image type: a complete BMP file image (file header, information header,
// optional palette, pixel rows) held in one block with exactly one owner.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace pixmuta::image {

// Offsets of the header fields inside the block (little-endian, no padding).
enum HeaderField : std::size_t {
  kBfType = 0,
  kBfSize = 2,
  kBfReserved1 = 6,
  kBfReserved2 = 8,
  kBfOffBits = 10,
  kBiSize = 14,
  kBiWidth = 18,
  kBiHeight = 22,
  kBiPlanes = 26,
  kBiBitCount = 28,
  kBiCompression = 30,
  kBiSizeImage = 34,
  kBiXPelsPerMeter = 38,
  kBiYPelsPerMeter = 42,
  kBiClrUsed = 46,
  kBiClrImportant = 50,
};
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;  // 54
// biCompression of 16- and 32-bit files whose red, green and blue masks are given: in the
// information header when it is a V2 (52 bytes) or later one, else right after it.
constexpr std::uint32_t kBitFields = 3;

// The largest block an image may occupy: offsets inside it are ints, and bfSize is 32 bits.
constexpr std::size_t kMaxImageBytes = 0x7FFFFFFF;

struct ImageBuffer {
  std::vector<std::uint8_t> bytes;  // the block; at least bfSize bytes
  // Set for a palette image read from a file with the 12-byte core header,
  // whose palette entries are 3 bytes (blue, green, red) instead of 4.
  bool corePalette = false;

  std::uint8_t* data() { return bytes.data(); }
  const std::uint8_t* data() const { return bytes.data(); }
  std::size_t size() const { return bytes.size(); }
};

// "An ImageBuffer or none": the owner holds it here; nullptr is none.
using ImagePtr = std::unique_ptr<ImageBuffer>;

// Little-endian field access; the caller keeps offset + width inside the block.
std::uint16_t ReadU16(const ImageBuffer& image, std::size_t offset);
std::uint32_t ReadU32(const ImageBuffer& image, std::size_t offset);
std::int32_t ReadI32(const ImageBuffer& image, std::size_t offset);
void WriteU16(ImageBuffer& image, std::size_t offset, std::uint16_t value);
void WriteU32(ImageBuffer& image, std::size_t offset, std::uint32_t value);

int ImageWidth(const ImageBuffer& image);   // biWidth
int ImageHeight(const ImageBuffer& image);  // biHeight
// Bytes per stored row, from biWidth and biBitCount (any bit count).
int ImageStride(const ImageBuffer& image);
// biCompression is neither 0 nor BI_BITFIELDS at 16 or 32 bits (masked, not compressed).
bool IsCompressed(const ImageBuffer& image);

// A new zero-filled block of size bytes; nullptr when memory is short or size > kMaxImageBytes.
ImagePtr NewImage(std::size_t size);
// A new black 24-bit image of width x height pixels (rows bottom-up, no palette); nullptr
// when a side is not positive, or the block would exceed kMaxImageBytes or memory is short.
ImagePtr NewImage24(std::int64_t width, std::int64_t height);
// Whether NewImage24 may give an image of that size: both sides positive and the block
// within kMaxImageBytes (memory aside).
bool FitsImage24(std::int64_t width, std::int64_t height);

// A new block holding a copy of the first bfSize bytes; nullptr when memory is short.
ImagePtr DuplicateImage(const ImageBuffer& image);
// Releases the image; accepts none.
void FreeImage(ImagePtr& image);

// Offset of the blue byte of pixel (x, y), y counted from the top; green +1, red +2.
// The caller guarantees 0 <= x < width and 0 <= y < height.
int PixelOffset(const ImageBuffer& image, int x, int y);

// Two corners in image coordinates, as dragged: not ordered.
struct SelectionRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// An inclusive rectangle of pixels, left <= right and top <= bottom.
struct PixelRange {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Equal x corners or equal y corners stand for the whole image.
PixelRange NormaliseSelection(const SelectionRect& selection, int width, int height);

}  // namespace pixmuta::image
