#include <cstdint>

#include "image/image_buffer.h"
#include "image/messages.h"
#include "image/pnm_header.h"
#include "image/pnm_samples.h"
#include "image/stream_extent.h"

namespace pixmuta::image {

namespace {

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

constexpr auto More = StreamExtent::More;
constexpr auto Known = StreamExtent::Known;
constexpr auto Refused = StreamExtent::Refused;

// Whether the image of width x height pixels fits one block at 24 bits, as PnmToImage
// needs it to.
bool FitsAt24Bits(std::uint64_t width, std::uint64_t height) {
  const std::uint64_t stride = (3 * width + 3) / 4 * 4;
  return stride <= (kMaxImageBytes - kHeadersSize) / height;
}

// The header byte by byte as it arrives; then the raster: for a binary one, as many bytes
// as its samples take; for a plain one, up to the byte that ends its last sample.
class PnmExtentFinder final : public StreamExtentFinder {
 public:
  StreamExtent Next(const std::uint8_t* bytes, std::size_t count) override {
    if (header_.status() == PnmHeaderReader::Status::kReading) {
      seen_ += header_.TakeAll(bytes + seen_, count - seen_);
      if (header_.status() == PnmHeaderReader::Status::kInvalid) {
        return Refused(kCannotOpenMessage, StreamProblem::kDamaged);
      }
      if (header_.status() == PnmHeaderReader::Status::kReading) return More(count + 1);
      if (!FitsAt24Bits(std::uint64_t(header_.width()), std::uint64_t(header_.height()))) {
        return Refused(kOutOfMemoryMessage, StreamProblem::kTooLarge);
      }
      samples_ = PnmSampleCount(header_);
    }
    return IsPlainText(header_.kind()) ? PlainRaster(bytes, count) : BinaryRaster();
  }

 private:
  StreamExtent BinaryRaster() const {
    const std::uint64_t rasterBytes = samples_ * SampleWidth(header_.maxval());
    // After a header ended by CR, one byte more tells whether an LF belongs to the line end
    // (the raster then being one byte longer than its samples) or to the samples.
    const std::uint64_t lookAhead = header_.lastByte() == '\r' ? 2 : 0;
    const std::uint64_t total = header_.length() + rasterBytes + lookAhead;
    if (total - lookAhead > kMaxImageBytes) {
      return Refused(kCannotOpenMessage, StreamProblem::kTooLarge);
    }
    return Known(total);
  }

  // Counts runs of digits as the sample reader reads them; the image is whole once the run
  // of the last sample has ended.
  StreamExtent PlainRaster(const std::uint8_t* bytes, std::size_t count) {
    for (; seen_ < count; ++seen_) {
      const bool digit = IsDigit(bytes[seen_]);
      if (digit && !inNumber_) ++counted_;
      inNumber_ = digit;
      if (!digit && counted_ == samples_) return Known(seen_ + 1);
    }
    if (count >= kMaxImageBytes) return Refused(kCannotOpenMessage, StreamProblem::kTooLarge);
    // Each sample still to come takes a digit, and each but the last a byte after it.
    const std::uint64_t toCome = samples_ - counted_;
    return More(count + (toCome > 0 ? 2 * toCome - 1 : 1));
  }

  PnmHeaderReader header_;
  std::size_t seen_ = 0;  // bytes of the stream looked at
  std::uint64_t samples_ = 0;
  std::uint64_t counted_ = 0;  // plain samples begun
  bool inNumber_ = false;
};

}  // namespace

std::unique_ptr<StreamExtentFinder> NewPnmExtentFinder() {
  return std::make_unique<PnmExtentFinder>();
}

}  // namespace pixmuta::image
