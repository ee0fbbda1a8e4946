#include "image/stream_extent.h"

#include <cstdint>

#include "image/image_buffer.h"
#include "image/messages.h"

namespace pixmuta::image {
namespace {

constexpr std::uint8_t kStart[3] = {0xFF, 0xD8, 0xFF};  // the start of image and a marker
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
// libjpeg passes over bytes that are not markers between segments; a stream holding more
// of them than this is not taken for a JPEG.
constexpr std::uint64_t kMostStrayBytes = 4096;

bool StandsAlone(std::uint8_t marker) {
  return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);  // TEM, RST0-7, SOI
}

class JpegExtentFinder final : public StreamExtentFinder {
 public:
  StreamExtent Next(const std::uint8_t* bytes, std::size_t count) override {
    if (!BeginsLike(bytes, count, kStart, sizeof kStart)) {
      return StreamExtent::Refused(kCannotOpenMessage, StreamProblem::kNotThisFormat);
    }
    if (count < sizeof kStart) return StreamExtent::More(sizeof kStart);
    for (;;) {
      // Two bytes are asked for at a time, so that nothing past the end-of-image marker is
      // read: if the next two are not that marker, it ends later still.
      if (count < position_ + 2) return StreamExtent::More(position_ + 2);
      const std::uint8_t first = bytes[position_], second = bytes[position_ + 1];
      if (inScan_) {
        // Coded data: 0xFF is followed by a stuffed zero, a restart marker, a fill byte or
        // the marker that ends the scan.
        if (first != 0xFF || second == 0xFF) {
          ++position_;
        } else if (second == 0x00 || (second >= 0xD0 && second <= 0xD7)) {
          position_ += 2;
        } else {
          inScan_ = false;  // the end of the image, or the tables and header of another scan
        }
        continue;
      }
      if (first != 0xFF || second == 0xFF || second == 0x00) {
        if (++strayBytes_ > kMostStrayBytes) {
          return StreamExtent::Refused(kCannotOpenMessage, StreamProblem::kDamaged);
        }
        ++position_;
        continue;
      }
      if (second == kEndOfImage) return StreamExtent::Known(position_ + 2);
      if (StandsAlone(second)) {
        position_ += 2;
        continue;
      }
      if (count < position_ + 4) return StreamExtent::More(position_ + 4);
      const std::uint64_t length = std::uint64_t(bytes[position_ + 2]) << 8 | bytes[position_ + 3];
      // A length below 2 (which counts itself) is passed over as libjpeg passes over it.
      position_ += 2 + (length < 2 ? 2 : length);
      if (second == kStartOfScan) inScan_ = true;
    }
  }

 private:
  std::uint64_t position_ = 2;  // the next marker, or the next byte of a scan's coded data
  bool inScan_ = false;
  std::uint64_t strayBytes_ = 0;
};

}  // namespace

std::unique_ptr<StreamExtentFinder> NewJpegExtentFinder() {
  return std::make_unique<JpegExtentFinder>();
}

}  // namespace pixmuta::image
