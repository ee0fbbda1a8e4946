// PPM and PGM files read a row at a time from a file in pieces, with what DecodePnm checks
// done before the first row: the header, the samples the file's length holds (a plain-text
// file's are counted in a first pass), the image's size.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "image/file_pieces.h"
#include "image/image_buffer.h"
#include "image/pnm_file.h"
#include "image/pnm_header.h"
#include "image/pnm_samples.h"
#include "image/pnm_stream.h"
#include "image/row_convert.h"

namespace pixmuta::image {
namespace {

// The most bytes of binary rows taken from the file at once (at least a row).
constexpr std::size_t kTakeBytes = std::size_t(1) << 20;

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

class PnmRowReader final : public RowReader {
 public:
  PnmRowReader(FilePieces file, const PnmHeaderReader& header)
      : file_(std::move(file)),
        width_(header.width()),
        height_(header.height()),
        maxval_(header.maxval()),
        colour_(IsColour(header.kind())),
        plain_(IsPlainText(header.kind())) {
    losses_.reducedFromBits = PnmSampleBits(maxval_);
    const std::size_t perRow = std::size_t(width_) * (colour_ ? 3 : 1);
    levels_.resize(perRow);
    if (!plain_) {
      stored_.resize(perRow * SampleWidth(maxval_));
      samples_ = std::make_unique<BinarySamples>(stored_, maxval_);
    }
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  ImageLosses Losses() const override { return losses_; }

  bool ReadRow(std::uint8_t* row) override { return ReadOneRow(row); }

  // A binary file's rows taken from the file at once; each then turned about as ReadRow
  // turns it, straight from the file's bytes where they are the levels already.
  int ReadRows(std::uint8_t* rows, std::size_t rowBytes, int count) override {
    if (plain_ || count <= 1) {
      for (int i = 0; i < count; ++i) {
        if (!ReadOneRow(rows + std::size_t(i) * rowBytes)) return i;
      }
      return count;
    }
    const std::size_t stored = stored_.size();
    const int perTake = static_cast<int>(std::max<std::size_t>(1, kTakeBytes / stored));
    if (block_.size() < stored * std::size_t(std::min(count, perTake))) {
      block_.resize(stored * std::size_t(std::min(count, perTake)));
    }
    for (int first = 0; first < count; first += perTake) {
      const int wanted = std::min(perTake, count - first);
      const std::uint64_t before = file_.position();
      file_.Take(block_.data(), stored * std::size_t(wanted));
      const int got = static_cast<int>((file_.position() - before) / stored);
      for (int i = 0; i < got; ++i) {
        const std::uint8_t* samples = block_.data() + std::size_t(i) * stored;
        if (maxval_ != 255) {
          std::copy(samples, samples + stored, stored_.begin());
          samples_->Convert(0, levels_.size(), levels_.data());
          samples = levels_.data();
        }
        Turn(samples, rows + std::size_t(first + i) * rowBytes);
      }
      if (got < wanted) return first + got;
    }
    return count;
  }

 private:
  void Turn(const std::uint8_t* levels, std::uint8_t* row) const {
    if (colour_) {
      SwapRedAndBlue(levels, row, std::size_t(width_));
    } else {
      BgrFromGrey(levels, row, std::size_t(width_));
    }
  }

  bool ReadOneRow(std::uint8_t* row) {
    if (plain_) {
      for (std::uint8_t& level : levels_) {
        if (!NextPlainLevel(level)) return false;
      }
    } else {
      if (!file_.Take(stored_.data(), stored_.size())) return false;
      samples_->Convert(0, levels_.size(), levels_.data());
    }
    Turn(levels_.data(), row);
    return true;
  }

  // As SampleReader reads a plain-text sample: the next run of digits, beyond every maxval
  // counting as 65536, then scaled.
  bool NextPlainLevel(std::uint8_t& level) {
    std::uint8_t byte = 0;
    do {
      if (!file_.Next(byte)) return false;
    } while (!IsDigit(byte));
    std::uint32_t value = byte - '0';
    while (file_.Peek(byte) && IsDigit(byte)) {
      file_.Next(byte);
      value = value * 10 + (byte - '0');
      if (value > 65535) value = 65536;
    }
    const std::uint32_t top = static_cast<std::uint32_t>(maxval_);
    if (value > top) value = top;
    level = static_cast<std::uint8_t>((value * 255u + top / 2) / top);
    return true;
  }

  FilePieces file_;
  int width_;
  int height_;
  std::int32_t maxval_;
  bool colour_;
  bool plain_;
  ImageLosses losses_{};
  std::vector<std::uint8_t> stored_;  // a binary row as the file holds it
  std::vector<std::uint8_t> levels_;  // its samples scaled to 0..255, in file order
  std::vector<std::uint8_t> block_;   // binary rows taken together, as the file holds them
  std::unique_ptr<BinarySamples> samples_;
};

// Counts plain-text samples from the reader's place to the end, up to enough.
std::uint64_t CountPlainSamples(FilePieces& file, std::uint64_t enough) {
  std::uint64_t count = 0;
  bool inNumber = false;
  std::uint8_t byte = 0;
  while (count < enough && file.Next(byte)) {
    const bool digit = IsDigit(byte);
    if (digit && !inNumber) ++count;
    inNumber = digit;
  }
  return count;
}

}  // namespace

std::unique_ptr<RowReader> OpenPnmRows(const std::filesystem::path& path) {
  FilePieces file(path);
  if (!file.ok() || file.length() < 0 || std::uint64_t(file.length()) > kMaxImageBytes) {
    return nullptr;
  }
  PnmHeaderReader header;
  std::uint8_t byte = 0;
  while (header.status() == PnmHeaderReader::Status::kReading && file.Next(byte)) {
    header.Take(byte);
  }
  if (header.status() != PnmHeaderReader::Status::kComplete) return nullptr;
  if (!FitsImage24(header.width(), header.height())) return nullptr;
  const std::uint64_t start = header.length();
  const std::uint64_t samples = PnmSampleCount(header);
  const std::uint64_t rasterSize = std::uint64_t(file.length()) - start;
  if (IsPlainText(header.kind())) {
    if (CountPlainSamples(file, samples) < samples || !file.SeekTo(start)) return nullptr;
  } else {
    const std::uint64_t width = SampleWidth(header.maxval());
    if (samples > rasterSize / width) return nullptr;
    // A header ended in CR LF, in a file one byte longer than its samples, ends after the LF.
    if (header.lastByte() == '\r' && rasterSize == samples * width + 1 && file.Peek(byte) &&
        byte == '\n') {
      file.Next(byte);
    }
  }
  try {
    return std::make_unique<PnmRowReader>(std::move(file), header);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace pixmuta::image
