/*
 * Checks a BMP block's headers and turns them into a BmpLayout. CheckBmpLayout works in a fixed
 * order, because later steps rely on earlier ones: header sizes, compression, dimensions, row
 * sizes, the place of the rows, then the masks through FindMasks. The layout is written only after
 * these tests have passed, so on a status other than kSound it still holds what the caller put in
 * it. Pass a fresh one: alphaMask is not reset when the file has none.
 */
#include "image/bmp_layout.h"

#include <cstdint>
#include <cstdlib>

namespace pixmuta::image {

namespace {

std::uint64_t StrideFor(std::uint64_t width, std::uint64_t bits) {
  // Rows are padded to whole groups of 32 bits: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32
  // = 4 groups, 16 bytes.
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
  // Both forms give 54 for a 40-byte header; they differ for sizes such as 44, where the masks
  // start at 58.
  const std::uint64_t masksAt =
      infoSize >= kMasksInHeader ? kMasksOffset : kFileHeaderSize + infoSize;
  // After a 40-byte header the masks fill bytes 54 to 65, so the rows may start at 66 at the
  // earliest. Larger headers need no test, as CheckBmpLayout has found them inside the block.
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
  // Dividing avoids a product that could wrap in 64 bits, and needs a height above zero. The last
  // product is reached only when the test before it has bounded it.
  sizes.tooLarge = sizes.stride > kMaxImageBytes / height || wideStride > kMaxImageBytes / height ||
                   paletteStart + wideStride * height > kMaxImageBytes;
  return sizes;
}

LayoutStatus CheckBmpLayout(const ImageBuffer& image, BmpLayout& layout) {
  const std::uint64_t blockSize = image.size();
  if (blockSize < kHeadersSize) return LayoutStatus::kMalformed;
  const std::uint64_t infoSize = ReadU32(image, kBiSize);
  const std::uint64_t paletteStart = kFileHeaderSize + infoSize;
  if (infoSize < kInfoHeaderSize || paletteStart > blockSize) return LayoutStatus::kMalformed;
  // A bfSize below the block's size is accepted here; ReadBmpWithMessage raises one that cuts off
  // rows.
  if (ReadU32(image, kBfSize) > blockSize) return LayoutStatus::kMalformed;
  if (IsCompressed(image)) return LayoutStatus::kCompressed;

  const std::int64_t width = ReadI32(image, kBiWidth);
  const std::int64_t signedHeight = ReadI32(image, kBiHeight);
  const int bits = ReadU16(image, kBiBitCount);
  if (width <= 0 || signedHeight == 0 || !IsAcceptedBmpBitCount(bits))
    return LayoutStatus::kMalformed;
  // The height was widened to 64 bits first, so even -2^31 has a positive counterpart.
  const std::uint64_t height = static_cast<std::uint64_t>(std::llabs(signedHeight));

  const BmpRowSizes rows = BmpRowSizesFor(width, height, bits, paletteStart);
  if (rows.tooLarge) return LayoutStatus::kTooLarge;
  const std::uint64_t stride = rows.stride;
  const std::uint64_t offBits = ReadU32(image, kBfOffBits);
  // The block itself is no larger than kMaxImageBytes, so rows inside it are too.
  const std::uint64_t rasterEnd = offBits + stride * height;
  // This must follow the tooLarge test, which keeps stride * height from wrapping.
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
  // Counted from the gap before the rows, not from a colour count in the header: offBits 1078
  // after a 40-byte header gives (1078 - 54) / 4 = 256.
  layout.paletteEntries = (offBits - paletteStart) / layout.entrySize;
  return LayoutStatus::kSound;
}

}  // namespace pixmuta::image
