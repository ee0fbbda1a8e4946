#include "jpeg_builder.h"

namespace pixmuta::image::testing {
namespace {

void Marker(std::vector<std::uint8_t>& bytes, unsigned marker) {
  bytes.push_back(0xFF);
  bytes.push_back(static_cast<std::uint8_t>(marker));
}

void BigEndian16(std::vector<std::uint8_t>& bytes, unsigned value) {
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
  bytes.push_back(static_cast<std::uint8_t>(value));
}

// Entropy-coded bits, most significant first, a zero stuffed after every 0xFF byte and the
// last byte filled with ones.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  void Put(std::uint32_t bits, int count) {
    for (int i = count - 1; i >= 0; --i) {
      current_ = static_cast<std::uint8_t>(current_ << 1 | (bits >> i & 1));
      if (++filled_ == 8) Flush();
    }
  }
  void Zeros(std::uint64_t count) {
    for (; filled_ != 0 && count > 0; --count) Put(0, 1);
    bytes_.insert(bytes_.end(), count / 8, 0);
    Put(0, static_cast<int>(count % 8));
  }
  void End() {
    while (filled_ != 0) Put(1, 1);
  }

 private:
  void Flush() {
    bytes_.push_back(current_);
    if (current_ == 0xFF) bytes_.push_back(0x00);
    current_ = 0;
    filled_ = 0;
  }
  std::vector<std::uint8_t>& bytes_;
  std::uint8_t current_ = 0;
  int filled_ = 0;
};

// The tables: DC table 0 codes only a zero difference, as the one bit 0; AC table 0 codes
// the end-of-block runs EOB0 to EOB14 (symbols 0x00 to 0xE0) in four bits each, EOB0 as 0000.
void Tables(std::vector<std::uint8_t>& bytes) {
  Marker(bytes, 0xDB);
  BigEndian16(bytes, 67);
  bytes.push_back(0);
  bytes.insert(bytes.end(), 64, 1);
  Marker(bytes, 0xC4);
  BigEndian16(bytes, 2 + 17 + 1 + 17 + 15);
  bytes.push_back(0x00);
  bytes.push_back(1);
  bytes.insert(bytes.end(), 15, 0);
  bytes.push_back(0);
  bytes.push_back(0x10);
  bytes.insert(bytes.end(), {0, 0, 0, 15});
  bytes.insert(bytes.end(), 12, 0);
  for (unsigned run = 0; run < 15; ++run) bytes.push_back(static_cast<std::uint8_t>(run << 4));
}

void Frame(std::vector<std::uint8_t>& bytes, const JpegPlan& plan) {
  Marker(bytes, plan.progressive ? 0xC2 : 0xC0);
  BigEndian16(bytes, 8 + 3 * unsigned(plan.components));
  bytes.push_back(8);
  BigEndian16(bytes, unsigned(plan.height));
  BigEndian16(bytes, unsigned(plan.width));
  bytes.push_back(static_cast<std::uint8_t>(plan.components));
  for (int c = 1; c <= plan.components; ++c) bytes.insert(bytes.end(), {std::uint8_t(c), 0x11, 0});
}

void ScanHeader(std::vector<std::uint8_t>& bytes, int components, unsigned first, unsigned last) {
  Marker(bytes, 0xDA);
  BigEndian16(bytes, 6 + 2 * unsigned(components));
  bytes.push_back(static_cast<std::uint8_t>(components));
  for (int c = 1; c <= components; ++c) bytes.insert(bytes.end(), {std::uint8_t(c), 0x00});
  bytes.insert(bytes.end(), {std::uint8_t(first), std::uint8_t(last), 0});
}

// An AC scan's end-of-block runs over `blocks` blocks: EOBn codes 2^n to 2^(n+1) - 1 blocks.
void EmptyAcScan(std::vector<std::uint8_t>& bytes, std::uint64_t blocks) {
  BitWriter bits(bytes);
  while (blocks > 0) {
    const std::uint64_t run = blocks < 32767 ? blocks : 32767;
    int n = 0;
    while ((run >> (n + 1)) != 0) ++n;
    bits.Put(static_cast<std::uint32_t>(n), 4);
    bits.Put(static_cast<std::uint32_t>(run - (std::uint64_t(1) << n)), n);
    blocks -= run;
  }
  bits.End();
}

}  // namespace

std::vector<std::uint8_t> BuildJpeg(const JpegPlan& plan) {
  std::vector<std::uint8_t> bytes = {0xFF, 0xD8};
  Tables(bytes);
  Frame(bytes, plan);
  const std::uint64_t blocks =
      std::uint64_t((plan.width + 7) / 8) * std::uint64_t((plan.height + 7) / 8);
  if (!plan.progressive) {
    ScanHeader(bytes, plan.components, 0, 63);
    BitWriter bits(bytes);
    for (std::uint64_t i = 0; i < blocks * unsigned(plan.components); ++i) bits.Put(0, 5);
    bits.End();
  } else {
    ScanHeader(bytes, plan.components, 0, 0);
    BitWriter bits(bytes);
    bits.Zeros(blocks * unsigned(plan.components));
    bits.End();
    for (int scan = 0; scan < plan.acScans; ++scan) {
      ScanHeader(bytes, 1, 1, 63);
      EmptyAcScan(bytes, blocks);
    }
  }
  if (plan.endMarker) Marker(bytes, 0xD9);
  return bytes;
}

}  // namespace pixmuta::image::testing
