#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "image/file_handle.h"
#include "image/pnm_file.h"
#include "image/pnm_kind.h"

namespace pixmuta::image {

namespace {

constexpr std::size_t kFirstLineLimit = 9;

// Reads the header from the file's bytes, never past their end.
class HeaderCursor {
 public:
  explicit HeaderCursor(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

  std::size_t position() const { return position_; }

  // The first line: up to and including its newline if that is among the first 9 bytes,
  // else just the first 9 bytes.
  void SkipFirstLine() {
    const std::size_t limit = std::min(kFirstLineLimit, bytes_.size());
    position_ = limit;
    for (std::size_t i = 0; i < limit; ++i) {
      if (bytes_[i] == '\n') {
        position_ = i + 1;
        break;
      }
    }
  }

  // One comment line, only when it starts right here.
  void SkipComment() {
    if (position_ < bytes_.size() && bytes_[position_] == '#') SkipLine();
  }

  // Up to and including the next newline; false when the data ends first.
  bool SkipLine() {
    while (position_ < bytes_.size()) {
      if (bytes_[position_++] == '\n') return true;
    }
    return false;
  }

  // A decimal integer after optional white space, as "%d" reads it; false when there is
  // none or it does not fit 32 bits.
  bool ReadInt(std::int32_t& value) {
    while (position_ < bytes_.size() && IsSpace(bytes_[position_])) ++position_;
    bool negative = false;
    if (position_ < bytes_.size() && (bytes_[position_] == '+' || bytes_[position_] == '-')) {
      negative = bytes_[position_] == '-';
      ++position_;
    }
    std::int64_t magnitude = 0;
    std::size_t digits = 0;
    while (position_ < bytes_.size() && IsDigit(bytes_[position_])) {
      magnitude = magnitude * 10 + (bytes_[position_++] - '0');
      if (magnitude > std::int64_t{INT32_MAX} + 1) return false;
      ++digits;
    }
    const std::int64_t result = negative ? -magnitude : magnitude;
    if (digits == 0 || result > INT32_MAX || result < INT32_MIN) return false;
    value = static_cast<std::int32_t>(result);
    return true;
  }

 private:
  static bool IsSpace(std::uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  static bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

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
  if (PnmKindOf(result.kind[0], result.kind[1]) == PnmKind::kUnknown) return std::nullopt;

  HeaderCursor cursor(bytes);
  cursor.SkipFirstLine();
  cursor.SkipComment();
  if (!cursor.ReadInt(result.width) || !cursor.ReadInt(result.height) ||
      !cursor.ReadInt(result.maxval) || !cursor.SkipLine()) {
    return std::nullopt;
  }
  if (result.width <= 0 || result.height <= 0) return std::nullopt;

  // The raster is what follows the header; the file's bytes are reused for it.
  bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cursor.position()));
  result.raster = std::move(bytes);
  return result;
}

}  // namespace pixmuta::image
