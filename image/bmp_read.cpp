// Windows bitmap files read from their bytes: the layout of the headers and rows, the probe,
// the reader (core headers widened), what 24 bits lose of an image, and the conversion to 24
// bits with the colour of one pixel of a stored row at any accepted bit count.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#include "image/bmp_file.h"
#include "image/bmp_layout.h"
#include "image/image_buffer.h"
#include "image/messages.h"

namespace pixmuta::image {

namespace {

std::uint64_t StrideFor(std::uint64_t width, std::uint64_t bits) {
  return (width * bits + 31) / 32 * 4;
}

constexpr std::size_t kMasksInHeader = 52;      // a V2 information header holds the three masks
constexpr std::size_t kAlphaMaskInHeader = 56;  // a V3 one holds the alpha mask after them
constexpr std::size_t kMasksOffset = kFileHeaderSize + kInfoHeaderSize;

// The masks of a 16- or 32-bit image; false when bit fields are given but lie beyond the
// headers and before the rows.
bool FindMasks(const ImageBuffer& image, std::uint64_t infoSize, std::uint64_t offBits, int bits,
               BmpLayout& layout) {
  if (ReadU32(image, kBiCompression) != kBitFields) {
    if (bits == 16) {
      layout.redMask = 0x7C00, layout.greenMask = 0x03E0, layout.blueMask = 0x001F;
    } else {
      layout.redMask = 0xFF0000, layout.greenMask = 0xFF00, layout.blueMask = 0xFF;
    }
    return true;
  }
  const std::uint64_t masksAt =
      infoSize >= kMasksInHeader ? kMasksOffset : kFileHeaderSize + infoSize;
  if (infoSize < kMasksInHeader && masksAt + 12 > offBits) return false;
  layout.redMask = ReadU32(image, masksAt);
  layout.greenMask = ReadU32(image, masksAt + 4);
  layout.blueMask = ReadU32(image, masksAt + 8);
  if (infoSize >= kAlphaMaskInHeader) layout.alphaMask = ReadU32(image, masksAt + 12);
  return true;
}

}  // namespace

bool IsAcceptedBmpBitCount(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

BmpRowSizes BmpRowSizesFor(std::uint64_t width, std::uint64_t height, int bits,
                           std::uint64_t paletteStart) {
  // Widths and heights are below 2^31, so strides fit easily; their products are checked.
  BmpRowSizes sizes;
  sizes.stride = StrideFor(width, static_cast<std::uint64_t>(bits));
  const std::uint64_t wideStride = StrideFor(width, 24);
  sizes.tooLarge = sizes.stride > kMaxImageBytes / height || wideStride > kMaxImageBytes / height ||
                   paletteStart + wideStride * height > kMaxImageBytes;
  return sizes;
}

LayoutStatus CheckBmpLayout(const ImageBuffer& image, BmpLayout& layout) {
  return CheckBmpLayout(image, image.size(), layout);
}

LayoutStatus CheckBmpLayout(const ImageBuffer& image, std::uint64_t blockSize, BmpLayout& layout) {
  if (blockSize < kHeadersSize || image.size() < kHeadersSize) return LayoutStatus::kMalformed;
  const std::uint64_t infoSize = ReadU32(image, kBiSize);
  const std::uint64_t paletteStart = kFileHeaderSize + infoSize;
  if (infoSize < kInfoHeaderSize || paletteStart > blockSize) return LayoutStatus::kMalformed;
  if (ReadU32(image, kBfSize) > blockSize) return LayoutStatus::kMalformed;
  if (IsCompressed(image)) return LayoutStatus::kCompressed;

  const std::int64_t width = ReadI32(image, kBiWidth);
  const std::int64_t signedHeight = ReadI32(image, kBiHeight);
  const int bits = ReadU16(image, kBiBitCount);
  if (width <= 0 || signedHeight == 0 || !IsAcceptedBmpBitCount(bits))
    return LayoutStatus::kMalformed;
  const std::uint64_t height = static_cast<std::uint64_t>(std::llabs(signedHeight));

  const BmpRowSizes rows = BmpRowSizesFor(width, height, bits, paletteStart);
  if (rows.tooLarge) return LayoutStatus::kTooLarge;
  const std::uint64_t stride = rows.stride;
  const std::uint64_t offBits = ReadU32(image, kBfOffBits);
  // The block itself is no larger than kMaxImageBytes, so rows inside it are too.
  const std::uint64_t rasterEnd = offBits + stride * height;
  if (offBits < paletteStart || rasterEnd > blockSize) return LayoutStatus::kMalformed;
  if ((bits == 16 || bits == 32) && !FindMasks(image, infoSize, offBits, bits, layout)) {
    return LayoutStatus::kMalformed;
  }

  layout.width = static_cast<int>(width);
  layout.height = static_cast<int>(height);
  layout.topDown = signedHeight < 0;
  layout.bitCount = bits;
  layout.stride = stride;
  layout.offBits = offBits;
  layout.rasterEnd = rasterEnd;
  layout.paletteStart = paletteStart;
  layout.entrySize = image.corePalette ? 3 : 4;
  layout.paletteEntries = (offBits - paletteStart) / layout.entrySize;
  return LayoutStatus::kSound;
}

struct Bgr {
  std::uint8_t blue = 0, green = 0, red = 0;
};

// Column column (from the left) of the stored row that starts at row; the row and the
// palette lie inside the block as layout guarantees. A palette entry beyond the stored
// palette is black.
// The bits a field of a 16- or 32-bit pixel spans: from the lowest set bit of mask to its
// highest (0 for no mask).
int FieldWidth(std::uint32_t mask);

Bgr SourcePixel(const ImageBuffer& image, const BmpLayout& layout, const std::uint8_t* row,
                int column);

namespace {

Bgr PaletteEntry(const ImageBuffer& image, const BmpLayout& layout, unsigned entry) {
  if (entry >= layout.paletteEntries) return Bgr{};
  const std::uint8_t* p = image.data() + layout.paletteStart + entry * layout.entrySize;
  return Bgr{p[0], p[1], p[2]};
}

// The field of pixel under mask widened to eight bits by repeating its bits (five bits
// 31 become 255), or cut to its eight highest bits.
std::uint8_t Field(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while ((mask >> shift & 1u) == 0) ++shift;
  const int width = FieldWidth(mask);
  const std::uint32_t value = (pixel & mask) >> shift;
  if (width >= 8) return static_cast<std::uint8_t>(value >> (width - 8));
  std::uint32_t repeated = 0;
  int filled = 0;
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
  int width = 0;
  while (shift + width < 32 && (mask >> (shift + width)) != 0) ++width;
  return width;
}

Bgr SourcePixel(const ImageBuffer& image, const BmpLayout& layout, const std::uint8_t* row,
                int column) {
  const unsigned j = static_cast<unsigned>(column);
  switch (layout.bitCount) {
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

namespace {

constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kCoreGrowth = kInfoHeaderSize - kCoreHeaderSize;  // 28

BmpReadResult Refuse(const char* message) { return BmpReadResult{nullptr, message}; }

// The file as it is: its bytes become the block.
ImagePtr ReadPlain(std::vector<std::uint8_t> bytes) {
  ImagePtr image(new (std::nothrow) ImageBuffer);
  if (!image) return nullptr;
  image->bytes = std::move(bytes);
  return image;
}

// A file with the 12-byte core header, widened to the 40-byte information header:
// everything after the core header moves 28 bytes on.
ImagePtr ReadCore(const std::vector<std::uint8_t>& bytes) {
  const std::size_t length = bytes.size();
  if (length < kFileHeaderSize + kCoreHeaderSize) return nullptr;
  ImagePtr image = NewImage(length + kCoreGrowth);
  if (!image) return nullptr;
  std::copy(bytes.begin(), bytes.begin() + kFileHeaderSize, image->data());
  const std::uint8_t* core = bytes.data() + kFileHeaderSize;
  const std::uint64_t fileSize = ReadU32(*image, kBfSize) + std::uint64_t{kCoreGrowth};
  const std::uint64_t offBits = ReadU32(*image, kBfOffBits) + std::uint64_t{kCoreGrowth};
  if (fileSize > UINT32_MAX || offBits > UINT32_MAX) return nullptr;
  WriteU32(*image, kBfSize, static_cast<std::uint32_t>(fileSize));
  WriteU32(*image, kBfOffBits, static_cast<std::uint32_t>(offBits));

  // The information header is all zero but for the fields the core header has.
  WriteU32(*image, kBiSize, kInfoHeaderSize);
  WriteU32(*image, kBiWidth, static_cast<std::uint32_t>(core[4] | (core[5] << 8)));
  WriteU32(*image, kBiHeight, static_cast<std::uint32_t>(core[6] | (core[7] << 8)));
  WriteU16(*image, kBiPlanes, static_cast<std::uint16_t>(core[8] | (core[9] << 8)));
  WriteU16(*image, kBiBitCount, static_cast<std::uint16_t>(core[10] | (core[11] << 8)));

  const std::size_t rest = length - kFileHeaderSize - kCoreHeaderSize;
  std::copy(bytes.end() - static_cast<std::ptrdiff_t>(rest), bytes.end(),
            image->data() + kHeadersSize);
  image->corePalette = true;
  return image;
}

}  // namespace

bool IsBmpData(const std::uint8_t* bytes, std::size_t count) {
  if (count <= 26) return false;
  if (bytes[0] != 'B' || bytes[1] != 'M') return false;
  const std::uint32_t fileSize =
      static_cast<std::uint32_t>(bytes[2]) | (static_cast<std::uint32_t>(bytes[3]) << 8) |
      (static_cast<std::uint32_t>(bytes[4]) << 16) | (static_cast<std::uint32_t>(bytes[5]) << 24);
  return fileSize <= count;
}

BmpReadResult ReadBmpBytes(std::vector<std::uint8_t> bytes) {
  const std::size_t length = bytes.size();
  if (length < kBiSize + 4 || length > kMaxImageBytes) return Refuse(kCannotOpenMessage);
  const std::uint8_t* sizeField = bytes.data() + kBiSize;
  const bool core = sizeField[0] == kCoreHeaderSize && sizeField[1] == 0 && sizeField[2] == 0 &&
                    sizeField[3] == 0;
  ImagePtr image = core ? ReadCore(bytes) : ReadPlain(std::move(bytes));
  if (!image) return Refuse(kCannotOpenMessage);

  BmpLayout layout;
  switch (CheckBmpLayout(*image, layout)) {
    case LayoutStatus::kMalformed: return Refuse(kCannotOpenMessage);
    case LayoutStatus::kTooLarge: return Refuse(kOutOfMemoryMessage);
    case LayoutStatus::kCompressed: break;
    case LayoutStatus::kSound:
      // A file whose bfSize stops short of its rows keeps all of them.
      if (ReadU32(*image, kBfSize) < layout.rasterEnd) {
        WriteU32(*image, kBfSize, static_cast<std::uint32_t>(layout.rasterEnd));
      }
      break;
  }
  return BmpReadResult{std::move(image), nullptr};
}

DecodeResult DecodeBmp(ByteSource& source, RowSink& sink) {
  DecodeResult result;
  BmpReadResult read;
  try {
    read = ReadBmpBytes(source.Take());
  } catch (const std::bad_alloc&) {
    read = Refuse(kCannotOpenMessage);
  }
  if (!read.image) {
    result.message = read.message;
  } else if (IsCompressed(*read.image)) {
    result.message = kCompressedMessage;
  } else {
    result.losses = BmpLosses(*read.image);
    ImagePtr image = ConvertTo24Bit(std::move(read.image));
    if (!image) {
      result.message = kOutOfMemoryMessage;
    } else {
      sink.Adopt(std::move(image));
      result.ok = true;
      return result;
    }
  }
  result.outOfMemory = result.message == kOutOfMemoryMessage;
  return result;
}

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
  if (widest > 8) losses.reducedFromBits = widest;
  losses.alphaDropped = layout.alphaMask != 0 && AnyAlphaBelowFull(image, layout);
  return losses;
}

namespace {

// A 24-bit image stored top-down is turned bottom-up where it lies.
void TurnRowsBottomUp(ImageBuffer& image, const BmpLayout& layout) {
  std::uint8_t* rows = image.data() + layout.offBits;
  for (int top = 0, bottom = layout.height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(rows + top * layout.stride, rows + (top + 1) * layout.stride,
                     rows + bottom * layout.stride);
  }
  WriteU32(image, kBiHeight, static_cast<std::uint32_t>(layout.height));
}

ImagePtr KeepAs24Bit(ImagePtr image, const BmpLayout& layout) {
  if (layout.topDown) TurnRowsBottomUp(*image, layout);
  if (ReadU32(*image, kBfSize) < layout.rasterEnd) {
    WriteU32(*image, kBfSize, static_cast<std::uint32_t>(layout.rasterEnd));
  }
  image->corePalette = false;
  return image;
}

}  // namespace

ImagePtr ConvertTo24Bit(ImagePtr image) {
  if (!image) return nullptr;
  BmpLayout layout;
  if (CheckBmpLayout(*image, layout) != LayoutStatus::kSound) return nullptr;
  if (layout.bitCount == 24) return KeepAs24Bit(std::move(image), layout);

  const std::size_t headers = layout.paletteStart;
  const std::size_t stride = (3 * static_cast<std::size_t>(layout.width) + 3) / 4 * 4;
  ImagePtr wide = NewImage(headers + stride * layout.height);
  if (!wide) return nullptr;
  std::copy(image->bytes.begin(), image->bytes.begin() + headers, wide->bytes.begin());
  WriteU32(*wide, kBfSize, static_cast<std::uint32_t>(wide->size()));
  WriteU32(*wide, kBfOffBits, static_cast<std::uint32_t>(headers));
  WriteU32(*wide, kBiHeight, static_cast<std::uint32_t>(layout.height));
  WriteU16(*wide, kBiBitCount, 24);
  WriteU32(*wide, kBiCompression, 0);  // bit fields are gone with the 16 or 32 bits
  WriteU32(*wide, kBiClrUsed, 0);

  for (int i = 0; i < layout.height; ++i) {
    const int sourceRow = layout.topDown ? layout.height - 1 - i : i;
    const std::uint8_t* in = image->data() + layout.offBits + sourceRow * layout.stride;
    std::uint8_t* out = wide->data() + headers + i * stride;
    for (int j = 0; j < layout.width; ++j) {
      const Bgr colour = SourcePixel(*image, layout, in, j);
      out[3 * j] = colour.blue;
      out[3 * j + 1] = colour.green;
      out[3 * j + 2] = colour.red;
    }
  }
  return wide;
}

}  // namespace pixmuta::image
