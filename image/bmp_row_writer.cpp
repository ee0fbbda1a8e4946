// 24-bit BMP files written as rows come: the frame's bytes before the rows, then each band of
// rows, turned bottom-up, at its place in the file, then the bytes after the rows.

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "image/bmp_stream.h"

namespace pixmuta::image {
namespace {

constexpr std::size_t kBandBytes = 1u << 20;

// A row of the image as a stored BMP row: the same bytes, then padding (zeros when none) to
// the stride.
void RowToBmp(const std::uint8_t* row, int width, std::size_t stride, const std::uint8_t* padding,
              std::uint8_t* out) {
  const std::size_t bytes = 3 * std::size_t(width);
  std::memcpy(out, row, bytes);
  if (padding != nullptr) {
    std::memcpy(out + bytes, padding, stride - bytes);
  } else {
    std::memset(out + bytes, 0, stride - bytes);
  }
}

class BmpRowWriter final : public RowWriter {
 public:
  BmpRowWriter(int width, int height, BmpFrame frame, ByteSink& sink)
      : width_(width), height_(height), frame_(std::move(frame)), sink_(sink) {
    stride_ = (3 * std::size_t(width) + 3) / 4 * 4;
    bandRows_ = static_cast<int>(std::max<std::size_t>(1, kBandBytes / stride_));
    bandRows_ = std::min(bandRows_, height);
    band_.resize(std::size_t(bandRows_) * stride_);
  }

  bool WriteRow(const std::uint8_t* row, std::string& problem) override {
    problem.clear();
    if (!begun_) {
      sink_.Put(frame_.before.data(), frame_.before.size());
      begun_ = true;
    }
    // The band is filled from its end: its first row (the topmost) is stored last.
    const std::size_t pad = stride_ - 3 * std::size_t(width_);
    const std::size_t y = std::size_t(written_ + held_);
    const bool padded = frame_.padding != nullptr && frame_.padding->size() >= (y + 1) * pad;
    ++held_;
    RowToBmp(row, width_, stride_, padded ? frame_.padding->data() + y * pad : nullptr,
             band_.data() + std::size_t(bandRows_ - held_) * stride_);
    if (held_ == bandRows_) Flush();
    return true;
  }

  bool Finish(std::string& problem) override {
    problem.clear();
    Flush();
    const std::uint64_t rasterEnd = frame_.before.size() + stride_ * std::uint64_t(height_);
    if (!frame_.after.empty()) sink_.PutAt(rasterEnd, frame_.after.data(), frame_.after.size());
    return true;
  }

 private:
  // The rows held, top rows first, go below those written before them.
  void Flush() {
    if (held_ == 0) return;
    const int lastRow = written_ + held_ - 1;
    const std::uint64_t at = frame_.before.size() + std::uint64_t(height_ - 1 - lastRow) * stride_;
    sink_.PutAt(at, band_.data() + std::size_t(bandRows_ - held_) * stride_,
                std::size_t(held_) * stride_);
    written_ += held_;
    held_ = 0;
  }

  int width_;
  int height_;
  BmpFrame frame_;
  ByteSink& sink_;
  std::size_t stride_ = 0;
  int bandRows_ = 1;
  int held_ = 0;
  int written_ = 0;
  bool begun_ = false;
  std::vector<std::uint8_t> band_;
};

}  // namespace

std::unique_ptr<RowWriter> NewBmpRowWriter(int width, int height, BmpFrame frame, ByteSink& sink) {
  if (!sink.Seeks()) return nullptr;
  return std::make_unique<BmpRowWriter>(width, height, std::move(frame), sink);
}

}  // namespace pixmuta::image
