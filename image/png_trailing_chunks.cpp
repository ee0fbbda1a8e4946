#ifdef PIXMUTA_HAVE_PNG

#include "image/png_trailing_chunks.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "image/byte_order.h"

namespace pixmuta::image {
namespace {

constexpr std::size_t kChunkHeaderSize = 8;  // length and type
constexpr std::size_t kChunkCrcSize = 4;
constexpr std::uint32_t kLargestChunkLength = 0x7FFFFFFF;

bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The chunk's type as libpng writes it in a message: letters as they are, other bytes as
// [hex].
std::string TypeInMessage(const std::uint8_t* type) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    if (IsLetter(type[i])) {
      text += static_cast<char>(type[i]);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "[%02X]", type[i]);
      text += hex;
    }
  }
  return text;
}

bool IsCritical(const std::uint8_t* type) { return (type[0] & 0x20) == 0; }

}  // namespace

std::string TrailingChunksProblem(const std::vector<std::uint8_t>& bytes, std::size_t from) {
  std::size_t at = from;
  for (;;) {
    if (bytes.size() - at < kChunkHeaderSize) return "the file ends too soon";
    const std::uint32_t length = BigEndian32(bytes.data() + at);
    const std::uint8_t* type = bytes.data() + at + 4;
    if (length > kLargestChunkLength) return "PNG unsigned integer out of range";
    // In the order of the reader's checks: the chunk within the file, then its type.
    const std::size_t left = bytes.size() - at - kChunkHeaderSize;
    if (std::uint64_t(length) + kChunkCrcSize > left) return "the file ends too soon";
    if (!IsLetter(type[0]) || !IsLetter(type[1]) || !IsLetter(type[2]) || !IsLetter(type[3])) {
      return TypeInMessage(type) + ": invalid chunk type";
    }
    if (IsCritical(type)) {
      const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, static_cast<uInt>(4 + length));
      if (crc != BigEndian32(type + 4 + length)) return TypeInMessage(type) + ": CRC error";
    }
    if (std::memcmp(type, "IEND", 4) == 0) return "";
    at += kChunkHeaderSize + length + kChunkCrcSize;
  }
}

}  // namespace pixmuta::image

#endif
