#include "image/file_pieces.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace pixmuta::image {
namespace {

constexpr std::size_t kPieceBytes = 1u << 20;

}  // namespace

FilePieces::FilePieces(const std::filesystem::path& path) : file_(OpenForReading(path)) {
  if (file_) length_ = FileLength(file_.get());
}

bool FilePieces::Refill() {
  if (!file_) return false;
  if (buffer_.empty()) buffer_.resize(kPieceBytes);
  const std::size_t got = ReadBytes(file_.get(), buffer_.data(), buffer_.size());
  next_ = buffer_.data();
  end_ = next_ + got;
  return got > 0;
}

bool FilePieces::Take(std::uint8_t* destination, std::size_t count) {
  while (count > 0) {
    if (next_ == end_) {
      // A large read goes straight to its place.
      if (count >= kPieceBytes && file_) {
        const std::size_t got = ReadBytes(file_.get(), destination, count);
        position_ += got;
        return got == count;
      }
      if (!Refill()) return false;
    }
    const std::size_t n = std::min(count, std::size_t(end_ - next_));
    std::memcpy(destination, next_, n);
    next_ += n;
    destination += n;
    count -= n;
    position_ += n;
  }
  return true;
}

bool FilePieces::SeekTo(std::uint64_t offset) {
  if (!file_ || offset > std::uint64_t(INT64_MAX)) return false;
#ifdef _WIN32
  if (_fseeki64(file_.get(), static_cast<std::int64_t>(offset), SEEK_SET) != 0) return false;
#else
  if (fseeko(file_.get(), static_cast<off_t>(offset), SEEK_SET) != 0) return false;
#endif
  next_ = end_ = nullptr;
  position_ = offset;
  return true;
}

}  // namespace pixmuta::image
