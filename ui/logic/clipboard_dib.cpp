#include "ui/logic/clipboard_dib.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "image/bmp_file.h"
#include "image/bmp_layout.h"
#include "image/byte_order.h"
#include "image/messages.h"
#include "image/pixel_view.h"

namespace pixmuta::ui {
namespace {

constexpr std::size_t kMasksInHeader = 52;  // from the V2 header on, the masks are inside it
constexpr std::size_t kMasksSize = 12;
constexpr std::size_t kEntrySize = 4;

constexpr auto U16 = image::LittleEndian16;
constexpr auto U32 = image::LittleEndian32;

DibImage Refused(const char* message) {
  DibImage result;
  result.message = message;
  return result;
}

// Where the rows start, counted from the information header: after the header, the three
// masks of a 40-byte header with bit fields, and the colour table. 0 when they lie beyond
// size.
std::uint64_t RowsOffset(const std::uint8_t* dib, std::size_t size) {
  const std::uint64_t infoSize = U32(dib);
  const int bits = static_cast<int>(U16(dib + 14));
  const std::uint32_t compression = U32(dib + 16);
  const std::uint64_t used = U32(dib + 32);
  const std::uint64_t masks =
      compression == image::kBitFields && infoSize < kMasksInHeader ? kMasksSize : 0;
  const std::uint64_t colours = used != 0 ? used : bits <= 8 ? std::uint64_t(1) << bits : 0;
  const std::uint64_t offset = infoSize + masks + colours * kEntrySize;
  return offset > size ? 0 : offset;
}

// The BMP file image of the DIB: a file header put before a copy of its bytes.
image::ImagePtr FileImageOf(const std::uint8_t* dib, std::size_t size, std::uint64_t rowsOffset) {
  if (size > image::kMaxImageBytes - image::kFileHeaderSize) return nullptr;
  image::ImagePtr block = image::NewImage(image::kFileHeaderSize + size);
  if (!block) return nullptr;
  block->data()[0] = 'B';
  block->data()[1] = 'M';
  image::WriteU32(*block, image::kBfSize, static_cast<std::uint32_t>(block->size()));
  image::WriteU32(*block, image::kBfOffBits,
                  static_cast<std::uint32_t>(image::kFileHeaderSize + rowsOffset));
  std::memcpy(block->data() + image::kFileHeaderSize, dib, size);
  return block;
}

// The converted image in the plain form a new image has: a 40-byte header, no table.
image::ImagePtr PlainCopy(const image::ImageBuffer& converted) {
  const int width = image::ImageWidth(converted);
  const int height = image::ImageHeight(converted);
  image::ImagePtr plain = image::NewImage24(width, height);
  if (!plain) return nullptr;
  const std::size_t rowBytes = 3 * static_cast<std::size_t>(width);
  const image::PixelView from = image::ViewPixels(converted);
  const image::MutablePixelView to = image::ViewPixels(*plain);
  for (int y = 0; y < height; ++y) std::memcpy(to.Row(y), from.Row(y), rowBytes);
  return plain;
}

}  // namespace

DibImage ImageFromDib(const std::uint8_t* dib, std::size_t size) {
  if (!dib || size < image::kInfoHeaderSize) return Refused(kUnreadableClipboardMessage);
  const std::uint64_t infoSize = U32(dib);
  if (infoSize < image::kInfoHeaderSize || infoSize > size)
    return Refused(kUnreadableClipboardMessage);
  const std::uint64_t rowsOffset = RowsOffset(dib, size);
  if (rowsOffset == 0) return Refused(kUnreadableClipboardMessage);

  image::ImagePtr block = FileImageOf(dib, size, rowsOffset);
  if (!block) return Refused(image::kOutOfMemoryMessage);
  image::BmpLayout layout;
  switch (image::CheckBmpLayout(*block, layout)) {
    case image::LayoutStatus::kSound: break;
    case image::LayoutStatus::kCompressed: return Refused(image::kCompressedMessage);
    case image::LayoutStatus::kMalformed: return Refused(kUnreadableClipboardMessage);
    case image::LayoutStatus::kTooLarge: return Refused(image::kOutOfMemoryMessage);
  }
  image::ImagePtr converted = image::ConvertTo24Bit(std::move(block));
  if (!converted) return Refused(image::kOutOfMemoryMessage);
  DibImage result;
  result.image = PlainCopy(*converted);
  if (!result.image) result.message = image::kOutOfMemoryMessage;
  return result;
}

}  // namespace pixmuta::ui
