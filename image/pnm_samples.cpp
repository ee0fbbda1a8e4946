/*
 * Counts and reads the samples of a raster held as decimal text or as bytes. Next picks one of two
 * readers that share position_, which only moves forward, so a SampleReader makes one pass over
 * its raster. The raster is held by reference and has to outlive the reader.
 */
#include "image/pnm_samples.h"

namespace pixmuta::image {

namespace {

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

}  // namespace

// A sample is counted at its first digit, so "12 34" gives 2, and with enough at 1 the loop stops
// after one byte.
std::uint64_t CountPlainSamples(const std::uint8_t* bytes, std::size_t size, std::uint64_t enough) {
  std::uint64_t count = 0;
  bool inNumber = false;
  for (std::size_t i = 0; i < size && count < enough; ++i) {
    const bool digit = IsDigit(bytes[i]);
    if (digit && !inNumber) ++count;
    inNumber = digit;
  }
  return count;
}

SampleReader::SampleReader(const std::vector<std::uint8_t>& raster, bool plainText,
                           std::int32_t maxval)
    : raster_(raster),
      plainText_(plainText),
      maxval_(maxval > 0 ? static_cast<std::uint32_t>(maxval) : 255u) {}

std::uint8_t SampleReader::Next() {
  std::uint32_t value = plainText_ ? NextNumber() : NextBinary();
  if (value > maxval_) value = maxval_;
  // Adding half of maxval_ rounds to the nearest level: 50 of 100 gives (12750 + 50) / 100 = 128.
  // The constructor keeps the divisor above zero.
  return static_cast<std::uint8_t>((value * 255u + maxval_ / 2) / maxval_);
}

std::uint32_t SampleReader::NextBinary() {
  if (SampleWidth(static_cast<std::int32_t>(maxval_)) == 1) {
    return position_ < raster_.size() ? raster_[position_++] : 0;
  }
  if (position_ + 1 >= raster_.size()) {
    // Half a sample at the end is dropped, and every later call gives 0 too.
    position_ = raster_.size();
    return 0;
  }
  const std::uint32_t value = (raster_[position_] << 8) | raster_[position_ + 1];
  position_ += 2;
  return value;
}

// Skips to the next run of digits and reads it; a value beyond every maxval stops growing.
std::uint32_t SampleReader::NextNumber() {
  while (position_ < raster_.size() && !IsDigit(raster_[position_])) ++position_;
  std::uint32_t value = 0;
  while (position_ < raster_.size() && IsDigit(raster_[position_])) {
    value = value * 10 + (raster_[position_++] - '0');
    // Capping after each digit keeps value * 10 within 32 bits however long the run is; Next then
    // lowers 65536 to maxval_.
    if (value > 65535) value = 65536;
  }
  return value;
}

}  // namespace pixmuta::image
