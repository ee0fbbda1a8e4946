#pragma once
// A file read in pieces from its start, for a reader that never holds the whole file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "image/file_handle.h"

namespace pixmuta::image {

class FilePieces {
 public:
  // A regular file opened for reading; ok() false when it is not one.
  explicit FilePieces(const std::filesystem::path& path);
  bool ok() const { return file_ != nullptr; }
  // The file's length when it was opened; -1 when it could not be told.
  std::int64_t length() const { return length_; }
  // Bytes taken so far.
  std::uint64_t position() const { return position_; }

  // The next byte; false at the end of the file or on a failed read.
  bool Next(std::uint8_t& byte) {
    if (next_ == end_ && !Refill()) return false;
    byte = *next_++;
    ++position_;
    return true;
  }
  // The next byte without taking it.
  bool Peek(std::uint8_t& byte) {
    if (next_ == end_ && !Refill()) return false;
    byte = *next_;
    return true;
  }
  // The next count bytes into destination; false (some of them taken) when the file ends.
  bool Take(std::uint8_t* destination, std::size_t count);
  // Back to byte offset of the file.
  bool SeekTo(std::uint64_t offset);

 private:
  bool Refill();

  FileHandle file_;
  std::int64_t length_ = -1;
  std::uint64_t position_ = 0;
  std::vector<std::uint8_t> buffer_;
  const std::uint8_t* next_ = nullptr;
  const std::uint8_t* end_ = nullptr;
};

}  // namespace pixmuta::image
