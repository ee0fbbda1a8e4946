#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "image/bmp_layout.h"
#include "image/byte_order.h"
#include "image/image_buffer.h"
#include "image/messages.h"
#include "image/stream_extent.h"

namespace pixmuta::image {

namespace {

// The reader widens a file's 12-byte core header to the 40-byte information header.
constexpr std::uint64_t kCoreHeaderSize = 12;
constexpr std::uint64_t kCoreHeadersEnd = kFileHeaderSize + kCoreHeaderSize;  // 26
constexpr std::uint64_t kCoreGrowth = kInfoHeaderSize - kCoreHeaderSize;      // 28
constexpr std::uint64_t kSizeFieldEnd = kBiSize + 4;                          // 18

constexpr auto U16 = LittleEndian16;
constexpr auto U32 = LittleEndian32;

constexpr auto More = StreamExtent::More;
constexpr auto Known = StreamExtent::Known;
constexpr auto Refused = StreamExtent::Refused;

// What the reader looks at, given the fields of the (widened) headers in file terms: the
// headers, bfSize, and the rows when the image is uncompressed and its sizes make sense. The
// reader's verdict on the first `promised` bytes of a stream is its verdict on the whole.
struct Fields {
  std::uint64_t headersEnd = 0;  // where the palette starts in the file
  std::uint64_t fileSize = 0;    // bfSize
  std::uint64_t offBits = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;  // signed: negative for top-down rows
  int bits = 0;
  bool compressed = false;
  std::uint64_t growth = 0;  // bytes the reader adds to the file (core headers)
};

StreamExtent ExtentOf(const Fields& f) {
  std::uint64_t promised = std::max(f.headersEnd, f.fileSize);
  if (!f.compressed) {
    if (f.width <= 0 || f.height == 0 || !IsAcceptedBmpBitCount(f.bits)) {
      return Refused(kCannotOpenMessage, StreamProblem::kDamaged);  // malformed whatever follows
    }
    const std::uint64_t height = static_cast<std::uint64_t>(std::llabs(f.height));
    const BmpRowSizes rows = BmpRowSizesFor(static_cast<std::uint64_t>(f.width), height, f.bits,
                                            f.headersEnd + f.growth);
    // Too large, the reader says so once it has the headers and bfSize's bytes.
    if (!rows.tooLarge) promised = std::max(promised, f.offBits + rows.stride * height);
  }
  if (promised + f.growth > kMaxImageBytes) {
    return Refused(kCannotOpenMessage, StreamProblem::kTooLarge);
  }
  return Known(promised);
}

class BmpExtentFinder final : public StreamExtentFinder {
 public:
  StreamExtent Next(const std::uint8_t* bytes, std::size_t count) override {
    if (count < kSizeFieldEnd) return More(kSizeFieldEnd);
    const std::uint32_t infoSize = U32(bytes + kBiSize);
    const bool core = infoSize == kCoreHeaderSize;
    const std::uint64_t needed = core ? kCoreHeadersEnd : kHeadersSize;
    if (count < needed) return More(needed);

    Fields f;
    f.fileSize = U32(bytes + kBfSize);
    f.offBits = U32(bytes + kBfOffBits);
    if (core) {
      f.headersEnd = kCoreHeadersEnd;
      f.width = U16(bytes + 18);
      f.height = U16(bytes + 20);
      f.bits = static_cast<int>(U16(bytes + 24));
      f.growth = kCoreGrowth;
    } else {
      f.headersEnd = std::max<std::uint64_t>(kFileHeaderSize + infoSize, kHeadersSize);
      f.width = static_cast<std::int32_t>(U32(bytes + kBiWidth));
      f.height = static_cast<std::int32_t>(U32(bytes + kBiHeight));
      f.bits = static_cast<int>(U16(bytes + kBiBitCount));
      const std::uint32_t compression = U32(bytes + kBiCompression);
      f.compressed = compression == kBitFields ? f.bits != 16 && f.bits != 32 : compression != 0;
      if (infoSize < kInfoHeaderSize) return Refused(kCannotOpenMessage, StreamProblem::kDamaged);
    }
    return ExtentOf(f);
  }
};

}  // namespace

std::unique_ptr<StreamExtentFinder> NewBmpExtentFinder() {
  return std::make_unique<BmpExtentFinder>();
}

}  // namespace pixmuta::image
