#include <cstdint>
#include <new>
#include <vector>

#include "image/file_handle.h"
#include "image/pnm_file.h"
#include "image/pnm_kind.h"
#include "image/pnm_samples.h"

namespace pixmuta::image {

namespace {

constexpr std::int64_t kLargestMaxval = 65535;

bool IsSpace(std::uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// Reads the header from the file's bytes, never past their end: the kind, then width, height
// and maxval as decimal numbers, with white space and comments ("#" to the end of its line)
// between them.
class HeaderCursor {
 public:
  explicit HeaderCursor(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

  std::size_t position() const { return position_; }
  void Skip(std::size_t count) { position_ += count; }

  // White space and comments; false when there is none before the next field.
  bool SkipSeparator() {
    const std::size_t start = position_;
    while (position_ < bytes_.size()) {
      if (IsSpace(bytes_[position_])) {
        ++position_;
      } else if (bytes_[position_] == '#') {
        SkipComment();
      } else {
        break;
      }
    }
    return position_ > start;
  }

  // A comment up to and including the byte that ends its line.
  void SkipComment() {
    while (position_ < bytes_.size()) {
      const std::uint8_t c = bytes_[position_++];
      if (c == '\n' || c == '\r') return;
    }
  }

  // A decimal number from 1 to limit; false when there is none or it is out of range.
  bool ReadNumber(std::int64_t limit, std::int32_t& value) {
    std::int64_t number = 0;
    std::size_t digits = 0;
    while (position_ < bytes_.size() && IsDigit(bytes_[position_])) {
      number = number * 10 + (bytes_[position_++] - '0');
      if (number > limit) return false;
      ++digits;
    }
    if (digits == 0 || number == 0) return false;
    value = static_cast<std::int32_t>(number);
    return true;
  }

  // The one white-space byte (or the comment) that ends the header.
  bool SkipHeaderEnd() {
    if (position_ >= bytes_.size()) return false;
    if (bytes_[position_] == '#') {
      SkipComment();
      return true;
    }
    if (!IsSpace(bytes_[position_])) return false;
    ++position_;
    return true;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t position_ = 0;
};

bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  FileHandle file = OpenForReading(path);
  if (!file) return false;
  const std::int64_t length = FileLength(file.get());
  if (length < 0 || static_cast<std::uint64_t>(length) > kMaxImageBytes) return false;
  try {
    bytes.resize(static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    return false;
  }
  bytes.resize(ReadBytes(file.get(), bytes.data(), bytes.size()));
  return true;
}

}  // namespace

std::optional<PnmRaster> ReadPnm(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes) || bytes.size() < 2) return std::nullopt;
  PnmRaster result;
  result.kind[0] = static_cast<char>(bytes[0]);
  result.kind[1] = static_cast<char>(bytes[1]);
  const PnmKind kind = PnmKindOf(result.kind[0], result.kind[1]);
  if (kind == PnmKind::kUnknown) return std::nullopt;

  HeaderCursor cursor(bytes);
  cursor.Skip(2);
  if (!cursor.SkipSeparator() || !cursor.ReadNumber(INT32_MAX, result.width) ||
      !cursor.SkipSeparator() || !cursor.ReadNumber(INT32_MAX, result.height) ||
      !cursor.SkipSeparator() || !cursor.ReadNumber(kLargestMaxval, result.maxval) ||
      !cursor.SkipHeaderEnd()) {
    return std::nullopt;
  }
  std::size_t start = cursor.position();

  // A file must hold every sample its header promises: this is known before any image is
  // allocated, so that a few bytes of header cannot ask for gigabytes.
  const std::uint64_t samples = static_cast<std::uint64_t>(result.width) *
                                static_cast<std::uint64_t>(result.height) *
                                (IsColour(kind) ? 3u : 1u);
  const std::size_t rasterSize = bytes.size() - start;
  if (IsPlainText(kind)) {
    if (CountPlainSamples(bytes.data() + start, rasterSize, samples) < samples) return std::nullopt;
  } else {
    const std::uint64_t width = SampleWidth(result.maxval);
    if (samples > rasterSize / width) return std::nullopt;
    // A header ended by CR LF, as written on Windows, has its raster after the LF.
    if (bytes[start - 1] == '\r' && bytes[start] == '\n' && rasterSize == samples * width + 1) {
      ++start;
    }
  }

  // The raster is what follows the header; the file's bytes are reused for it.
  bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
  result.raster = std::move(bytes);
  return result;
}

}  // namespace pixmuta::image
