#include "image/stream_extent.h"

#include <cstdint>
#include <cstring>

#include "image/byte_order.h"
#include "image/image_buffer.h"
#include "image/messages.h"
#include "image/png_codec.h"

namespace pixmuta::image {
namespace {

constexpr std::uint64_t kChunkHeaderSize = 8;  // length and type
constexpr std::uint64_t kChunkCrcSize = 4;
constexpr std::uint32_t kLargestChunkLength = 0x7FFFFFFF;

class PngExtentFinder final : public StreamExtentFinder {
 public:
  StreamExtent Next(const std::uint8_t* bytes, std::size_t count) override {
    if (!BeginsLike(bytes, count, kPngSignature, sizeof kPngSignature)) {
      return StreamExtent::Refused(kCannotOpenMessage, StreamProblem::kNotThisFormat);
    }
    for (;;) {
      const std::uint64_t headerEnd = nextChunk_ + kChunkHeaderSize;
      if (count < headerEnd) return StreamExtent::More(headerEnd);
      const std::uint32_t length = BigEndian32(bytes + nextChunk_);
      // A length beyond the format's is libpng's to refuse, with its message.
      if (length > kLargestChunkLength) return StreamExtent::Known(headerEnd);
      const std::uint64_t end = headerEnd + length + kChunkCrcSize;
      // A chunk the stream cannot hold ends it: libpng then says where it ends too soon.
      if (std::memcmp(bytes + nextChunk_ + 4, "IEND", 4) == 0 || end > kMaxImageBytes) {
        return StreamExtent::Known(end);
      }
      nextChunk_ = end;
    }
  }

 private:
  std::uint64_t nextChunk_ = sizeof kPngSignature;
};

}  // namespace

std::unique_ptr<StreamExtentFinder> NewPngExtentFinder() {
  return std::make_unique<PngExtentFinder>();
}

}  // namespace pixmuta::image
