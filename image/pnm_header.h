#pragma once
// The header of a PPM/PGM file read a byte at a time, so that a file and a stream that
// arrives in pieces are read alike: the kind, then width, height and maxval as decimal
// numbers, with white space and comments ("#" to the end of its line) between them, and
// one white-space byte (or a comment) after maxval.

#include <cstddef>
#include <cstdint>

namespace pixmuta::image {

// The four kinds of portable pixmap and graymap the system reads.
enum class PnmKind { kUnknown, kP6, kP3, kP5, kP2 };

constexpr PnmKind PnmKindOf(char first, char second) {
  if (first != 'P') return PnmKind::kUnknown;
  switch (second) {
    case '6': return PnmKind::kP6;
    case '3': return PnmKind::kP3;
    case '5': return PnmKind::kP5;
    case '2': return PnmKind::kP2;
    default: return PnmKind::kUnknown;
  }
}

constexpr bool IsColour(PnmKind kind) { return kind == PnmKind::kP6 || kind == PnmKind::kP3; }
constexpr bool IsPlainText(PnmKind kind) { return kind == PnmKind::kP3 || kind == PnmKind::kP2; }

class PnmHeaderReader {
 public:
  enum class Status { kReading, kComplete, kInvalid };

  // Takes the next byte of the file; once the header is complete or invalid, further
  // bytes change nothing.
  Status Take(std::uint8_t byte);
  // Takes bytes until the header is complete or invalid, or the bytes run out; returns
  // how many it took.
  std::size_t TakeAll(const std::uint8_t* bytes, std::size_t count);

  Status status() const { return status_; }
  PnmKind kind() const { return kind_; }
  char kindLetter() const { return kindLetter_; }
  char kindDigit() const { return kindDigit_; }
  std::int32_t width() const { return fields_[0]; }
  std::int32_t height() const { return fields_[1]; }
  std::int32_t maxval() const { return fields_[2]; }
  // Bytes of the header, the byte that ends it included: where the raster starts.
  std::size_t length() const { return length_; }
  // The byte that ended the header.
  std::uint8_t lastByte() const { return lastByte_; }

 private:
  enum class Place { kKindLetter, kKindDigit, kSeparator, kSeparatorComment, kNumber, kEndComment };

  Status Invalid() { return status_ = Status::kInvalid; }
  Status InSeparator(std::uint8_t byte);
  Status InNumber(std::uint8_t byte);

  Status status_ = Status::kReading;
  Place place_ = Place::kKindLetter;
  PnmKind kind_ = PnmKind::kUnknown;
  char kindLetter_ = 0;
  char kindDigit_ = 0;
  int field_ = 0;           // 0 width, 1 height, 2 maxval
  bool separated_ = false;  // the separator before the field holds something
  std::int64_t number_ = 0;
  std::int32_t fields_[3] = {0, 0, 0};
  std::size_t length_ = 0;
  std::uint8_t lastByte_ = 0;
};

// The samples a complete header promises: width x height, three to a pixel in colour.
std::uint64_t PnmSampleCount(const PnmHeaderReader& header);

}  // namespace pixmuta::image
