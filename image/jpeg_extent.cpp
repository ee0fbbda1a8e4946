#include "image/stream_extent.h"

#include <cstdint>

#include "image/image_buffer.h"
#include "image/jpeg_bounds.h"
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

bool IsFrameHeader(std::uint8_t marker) {  // SOF0-3, 5-7, 9-11, 13-15
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The 8 x 8 blocks of a frame's components, padded to whole MCUs, from its header (the
// segment from its length on); 0 for a header that libjpeg refuses.
std::uint64_t FrameBlocks(const std::uint8_t* segment, std::uint64_t length) {
  if (length < 8) return 0;
  const std::uint64_t height = std::uint64_t(segment[3]) << 8 | segment[4];
  const std::uint64_t width = std::uint64_t(segment[5]) << 8 | segment[6];
  const unsigned components = segment[7];
  if (width == 0 || height == 0 || components == 0 || length != 8 + 3 * components) return 0;
  unsigned mostAcross = 1, mostDown = 1, blocksInMcu = 0;
  for (unsigned c = 0; c < components; ++c) {
    const unsigned across = segment[9 + 3 * c] >> 4, down = segment[9 + 3 * c] & 15;
    if (across < 1 || across > 4 || down < 1 || down > 4) return 0;
    mostAcross = across > mostAcross ? across : mostAcross;
    mostDown = down > mostDown ? down : mostDown;
    blocksInMcu += across * down;
  }
  const std::uint64_t mcusAcross = (width + 8 * mostAcross - 1) / (8 * mostAcross);
  const std::uint64_t mcusDown = (height + 8 * mostDown - 1) / (8 * mostDown);
  return mcusAcross * mcusDown * blocksInMcu;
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
        // No scan of the frame codes more than its blocks can need: a stream that runs on
        // (zeros after a header, say) is read no further, and the decoder refuses what it
        // holds as it refuses the same bytes in a file.
        if (position_ - scanStart_ > MostScanBytes(frameBlocks_)) {
          return StreamExtent::Known(position_);
        }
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
      // The decoder refuses a frame header it cannot use, a scan before the frame header and
      // more scans than it reads: the stream is read up to the end of that segment.
      if (IsFrameHeader(second)) {
        if (count < position_ + 2 + length) return StreamExtent::More(position_ + 2 + length);
        frameBlocks_ = FrameBlocks(bytes + position_ + 2, length);
        if (frameBlocks_ == 0) return StreamExtent::Known(position_ + 2 + length);
      }
      if (second == kStartOfScan && (frameBlocks_ == 0 || ++scans_ > kMostJpegScans)) {
        return StreamExtent::Known(position_ + 2 + length);
      }
      // A length below 2 (which counts itself) is passed over as libjpeg passes over it.
      position_ += 2 + (length < 2 ? 2 : length);
      if (second == kStartOfScan) {
        inScan_ = true;
        scanStart_ = position_;
      }
    }
  }

 private:
  std::uint64_t position_ = 2;  // the next marker, or the next byte of a scan's coded data
  bool inScan_ = false;
  std::uint64_t scanStart_ = 0;    // where the coded data of the scan began
  std::uint64_t frameBlocks_ = 0;  // of the last frame header; 0 before one
  int scans_ = 0;
  std::uint64_t strayBytes_ = 0;
};

}  // namespace

std::unique_ptr<StreamExtentFinder> NewJpegExtentFinder() {
  return std::make_unique<JpegExtentFinder>();
}

}  // namespace pixmuta::image
