/*
 * Appends to one vector through calls that return the builder, so a file is written as a chain.
 * Wider numbers are split into halves, low half first, down to single bytes: U32(0x01020304)
 * stores 04 03 02 01.
 */
#pragma once
// Builds small test files byte by byte, little-endian.

#include <cstdint>
#include <string>
#include <vector>

namespace pixmuta::image::testing {

class ByteBuilder {
 public:
  ByteBuilder& U8(unsigned value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    return *this;
  }
  // Bits above the sixteenth are dropped: 0x12345 stores 45 23.
  ByteBuilder& U16(unsigned value) { return U8(value & 0xFF).U8(value >> 8); }
  ByteBuilder& U32(std::uint32_t value) { return U16(value & 0xFFFF).U16(value >> 16); }
  ByteBuilder& I32(std::int32_t value) { return U32(static_cast<std::uint32_t>(value)); }
  ByteBuilder& Text(const std::string& text) {
    for (const char c : text) U8(static_cast<unsigned char>(c));
    return *this;
  }
  ByteBuilder& Bytes(const std::vector<std::uint8_t>& more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
    return *this;
  }
  ByteBuilder& Fill(std::size_t count, unsigned value) {
    bytes_.insert(bytes_.end(), count, static_cast<std::uint8_t>(value));
    return *this;
  }

  // The reference lives only as long as the builder, so a chain on a temporary must be copied
  // within the same expression.
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace pixmuta::image::testing
