/*
 * Reads the header as a state machine: Take hands each byte to the step that place_ names, and
 * InSeparator and InNumber pass control to each other until three fields are stored. All state
 * lives in the object, so input may be split anywhere. Once the status leaves kReading it stays as
 * it is, and length_ stops counting.
 */
#include "image/pnm_header.h"

#include <cstdint>

namespace pixmuta::image {

namespace {

constexpr std::int64_t kFieldLimits[3] = {INT32_MAX, INT32_MAX, 65535};

bool IsSpace(std::uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }
bool EndsComment(std::uint8_t c) { return c == '\n' || c == '\r'; }

}  // namespace

PnmHeaderReader::Status PnmHeaderReader::Take(std::uint8_t byte) {
  if (status_ != Status::kReading) return status_;
  ++length_;
  lastByte_ = byte;
  switch (place_) {
    case Place::kKindLetter:
      kindLetter_ = static_cast<char>(byte);
      place_ = Place::kKindDigit;
      return status_;
    case Place::kKindDigit:
      kindDigit_ = static_cast<char>(byte);
      kind_ = PnmKindOf(kindLetter_, kindDigit_);
      if (kind_ == PnmKind::kUnknown) return Invalid();
      place_ = Place::kSeparator;
      return status_;
    case Place::kSeparator: return InSeparator(byte);
    case Place::kSeparatorComment:
      if (EndsComment(byte)) place_ = Place::kSeparator;
      return status_;
    case Place::kNumber: return InNumber(byte);
    case Place::kEndComment:
      if (EndsComment(byte)) status_ = Status::kComplete;
      return status_;
  }
  return Invalid();
}

PnmHeaderReader::Status PnmHeaderReader::InSeparator(std::uint8_t byte) {
  if (IsSpace(byte)) {
    separated_ = true;
  } else if (byte == '#') {
    separated_ = true;
    place_ = Place::kSeparatorComment;
  } else if (IsDigit(byte) && separated_) {
    number_ = byte - '0';
    place_ = Place::kNumber;
  } else {
    return Invalid();
  }
  return status_;
}

PnmHeaderReader::Status PnmHeaderReader::InNumber(std::uint8_t byte) {
  if (IsDigit(byte)) {
    number_ = number_ * 10 + (byte - '0');
    // Checked after every digit, so number_ never grows far enough to overflow 64 bits, however
    // many digits come.
    if (number_ > kFieldLimits[field_]) return Invalid();
    return status_;
  }
  // Zero is refused in all three fields, so later code may divide by any of them.
  if (number_ == 0) return Invalid();
  fields_[field_] = static_cast<std::int32_t>(number_);
  if (field_ < 2) {
    ++field_;
    separated_ = false;
    place_ = Place::kSeparator;
    // The byte that ended the number is also the first of the separator: "640#" opens a comment,
    // "640x" is invalid.
    return InSeparator(byte);
  }
  // The one byte after maxval: white space, or a comment that runs to its line's end.
  if (byte == '#') {
    place_ = Place::kEndComment;
    return status_;
  }
  if (!IsSpace(byte)) return Invalid();
  // This byte is already counted: "P6 2 2 255" and a newline give a length of 11, the raster's
  // offset.
  return status_ = Status::kComplete;
}

std::size_t PnmHeaderReader::TakeAll(const std::uint8_t* bytes, std::size_t count) {
  std::size_t taken = 0;
  while (taken < count && status_ == Status::kReading) Take(bytes[taken++]);
  return taken;
}

std::uint64_t PnmSampleCount(const PnmHeaderReader& header) {
  // Cannot overflow: both sides are below 2^31, so three times their product stays under 2^64.
  return static_cast<std::uint64_t>(header.width()) * static_cast<std::uint64_t>(header.height()) *
         (IsColour(header.kind()) ? 3u : 1u);
}

}  // namespace pixmuta::image
