#include "image/stream_extent.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "image/byte_order.h"
#include "image/image_buffer.h"
#include "image/messages.h"
#include "image/png_codec.h"
#include "image/png_header.h"

namespace pixmuta::image {
namespace {

constexpr std::uint64_t kChunkHeaderSize = 8;  // length and type
constexpr std::uint64_t kChunkCrcSize = 4;
constexpr std::uint32_t kLargestChunkLength = 0x7FFFFFFF;
// The image data (IDAT chunks, whole) that a header can need: deflate stores what it cannot
// compress with 5 bytes for every 64 KiB, so twice the rows' bytes and this much more is far
// beyond any encoder's; more is refused rather than read on.
constexpr std::uint64_t kImageDataAllowance = 16 << 20;

bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The most image data that the header in the stream's first count bytes can need; no bound
// when the stream does not begin with a header that PNG allows.
std::uint64_t MostImageData(const std::uint8_t* bytes, std::size_t count) {
  const std::optional<PngHeader> header = ReadPngHeader(bytes, count);
  const std::uint64_t rows = header ? PngFilteredBytes(*header) : 0;
  if (rows == 0 || rows > kMaxImageBytes) return UINT64_MAX;
  return 2 * rows + kImageDataAllowance;
}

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
      const std::uint8_t* type = bytes + nextChunk_ + 4;
      // Nor is a type that is not four letters (the zeros or noise of a stream that has no
      // more chunks): the stream ends where an empty chunk of it would, for libpng to refuse
      // as it refuses such a file.
      if (!IsLetter(type[0]) || !IsLetter(type[1]) || !IsLetter(type[2]) || !IsLetter(type[3])) {
        return StreamExtent::Known(headerEnd + kChunkCrcSize);
      }
      const std::uint64_t end = headerEnd + length + kChunkCrcSize;
      if (std::memcmp(type, "IDAT", 4) == 0) {
        if (imageData_ == 0) mostImageData_ = MostImageData(bytes, count);
        imageData_ += end - nextChunk_;
        if (imageData_ > mostImageData_) {
          return StreamExtent::Refused(kCannotOpenMessage, StreamProblem::kDamaged);
        }
      }
      // A chunk the stream cannot hold ends it: libpng then says where it ends too soon.
      if (std::memcmp(type, "IEND", 4) == 0 || end > kMaxImageBytes) {
        return StreamExtent::Known(end);
      }
      nextChunk_ = end;
    }
  }

 private:
  std::uint64_t nextChunk_ = sizeof kPngSignature;
  std::uint64_t imageData_ = 0;  // the bytes of the IDAT chunks so far
  std::uint64_t mostImageData_ = UINT64_MAX;
};

}  // namespace

std::unique_ptr<StreamExtentFinder> NewPngExtentFinder() {
  return std::make_unique<PngExtentFinder>();
}

}  // namespace pixmuta::image
