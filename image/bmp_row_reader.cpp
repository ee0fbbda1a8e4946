// 24-bit BMP files read a band of stored rows at a time, by seeking: top-down files from the
// start, bottom-up ones from their end back, so that the rows come top first either way.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "image/bmp_file.h"
#include "image/bmp_layout.h"
#include "image/bmp_stream.h"
#include "image/file_handle.h"
#include "image/image_buffer.h"

namespace pixmuta::image {
namespace {

// Headers, palette room and what follows the rows are kept; larger ones take the whole road.
constexpr std::uint64_t kMaxFrameBytes = 1u << 20;
constexpr std::size_t kBandBytes = 1u << 20;

bool SeekTo(std::FILE* file, std::uint64_t offset) {
#ifdef _WIN32
  return _fseeki64(file, static_cast<std::int64_t>(offset), SEEK_SET) == 0;
#else
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

bool ReadAt(std::FILE* file, std::uint64_t offset, std::uint8_t* into, std::size_t count) {
  return SeekTo(file, offset) && ReadBytes(file, into, count) == count;
}

class BmpRowReader final : public RowReader {
 public:
  BmpRowReader(FileHandle file, const BmpLayout& layout, BmpFrame frame)
      : file_(std::move(file)), layout_(layout), frame_(std::move(frame)) {
    bandRows_ = static_cast<int>(std::max<std::size_t>(1, kBandBytes / layout.stride));
    bandRows_ = std::min(bandRows_, layout.height);
    band_.resize(std::size_t(bandRows_) * layout.stride);
    // Sized once: the writer reads a row's padding while later rows' are still being read.
    padding_.resize((layout.stride - 3 * std::size_t(layout.width)) * std::size_t(layout.height));
    frame_.padding = &padding_;
  }

  int Width() const override { return layout_.width; }
  int Height() const override { return layout_.height; }
  ImageLosses Losses() const override { return ImageLosses{}; }
  BmpFrame Frame() const override { return frame_; }
  BmpRowReader(const BmpRowReader&) = delete;
  BmpRowReader& operator=(const BmpRowReader&) = delete;

  bool ReadRow(std::uint8_t* row) override {
    if (next_ >= layout_.height) return false;
    if (next_ >= bandFirst_ + bandCount_ && !ReadBand()) return false;
    const int i = next_ - bandFirst_;
    // Stored bottom-up, the band's rows lie in the file last row first.
    const int stored = layout_.topDown ? i : bandCount_ - 1 - i;
    const std::uint8_t* from = band_.data() + std::size_t(stored) * layout_.stride;
    const std::size_t bytes = 3 * std::size_t(layout_.width);
    std::copy(from, from + bytes, row);
    const std::size_t pad = layout_.stride - bytes;
    std::copy(from + bytes, from + layout_.stride, padding_.begin() + std::ptrdiff_t(pad * next_));
    ++next_;
    return true;
  }

 private:
  // Rows next_ .. next_ + bandCount_ - 1 (counted from the top), in one read.
  bool ReadBand() {
    bandFirst_ = next_;
    bandCount_ = std::min(bandRows_, layout_.height - next_);
    const std::uint64_t firstStored =
        layout_.topDown ? std::uint64_t(next_) : std::uint64_t(layout_.height - next_ - bandCount_);
    return ReadAt(file_.get(), layout_.offBits + firstStored * layout_.stride, band_.data(),
                  std::size_t(bandCount_) * layout_.stride);
  }

  FileHandle file_;
  BmpLayout layout_;
  BmpFrame frame_;
  int bandRows_ = 1;
  int bandFirst_ = 0;
  int bandCount_ = 0;
  int next_ = 0;
  std::vector<std::uint8_t> band_;
  std::vector<std::uint8_t> padding_;
};

}  // namespace

std::unique_ptr<RowReader> OpenBmpRows(const std::filesystem::path& path) {
  FileHandle file = OpenForReading(path);
  if (!file) return nullptr;
  const std::int64_t length = FileLength(file.get());
  if (length < std::int64_t(kHeadersSize) || std::uint64_t(length) > kMaxImageBytes) {
    return nullptr;
  }
  ImageBuffer headers;
  headers.bytes.resize(kHeadersSize);
  if (!ReadAt(file.get(), 0, headers.data(), kHeadersSize)) return nullptr;
  if (!IsBmpData(headers.data(), std::size_t(length))) return nullptr;
  // A 12-byte core header is widened by the whole road.
  if (ReadU32(headers, kBiSize) < kInfoHeaderSize) return nullptr;
  const std::uint64_t offBits = ReadU32(headers, kBfOffBits);
  if (offBits < kHeadersSize || offBits > kMaxFrameBytes || offBits > std::uint64_t(length)) {
    return nullptr;
  }
  headers.bytes.resize(offBits);
  if (!ReadAt(file.get(), 0, headers.data(), offBits)) return nullptr;
  BmpLayout layout;
  if (CheckBmpLayout(headers, std::uint64_t(length), layout) != LayoutStatus::kSound ||
      layout.bitCount != 24) {
    return nullptr;
  }
  // As the whole road keeps the file's block: rows turned bottom-up, bfSize no shorter than
  // the rows, the bytes after them up to bfSize.
  const std::uint64_t fileSize = ReadU32(headers, kBfSize);
  BmpFrame frame;
  if (fileSize > layout.rasterEnd) {
    if (fileSize - layout.rasterEnd > kMaxFrameBytes) return nullptr;
    frame.after.resize(fileSize - layout.rasterEnd);
    if (!ReadAt(file.get(), layout.rasterEnd, frame.after.data(), frame.after.size())) {
      return nullptr;
    }
  } else {
    WriteU32(headers, kBfSize, static_cast<std::uint32_t>(layout.rasterEnd));
  }
  WriteU32(headers, kBiHeight, static_cast<std::uint32_t>(layout.height));
  frame.before = std::move(headers.bytes);
  try {
    return std::make_unique<BmpRowReader>(std::move(file), layout, std::move(frame));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace pixmuta::image
