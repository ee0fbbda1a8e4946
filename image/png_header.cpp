#include "image/png_header.h"

#include "image/byte_order.h"
#include "image/png_codec.h"

namespace pixmuta::image {
namespace {

int SamplesPerPixel(int colourType) {
  switch (colourType) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
  }
}

// The seven passes of Adam7: the first column and row of each, and the steps between them.
struct Pass {
  int column, row, columnStep, rowStep;
};
constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

std::uint64_t Count(std::uint64_t size, int first, int step) {
  return size > std::uint64_t(first) ? (size - first + step - 1) / step : 0;
}

constexpr std::uint64_t kMost = UINT64_MAX;

// Sums and products that would not fit are kMost.
std::uint64_t Add(std::uint64_t a, std::uint64_t b) { return a > kMost - b ? kMost : a + b; }

std::uint64_t RowsBytes(std::uint64_t width, std::uint64_t rows, int bits) {
  if (width == 0 || rows == 0) return 0;
  const std::uint64_t rowBytes = 1 + (width * bits + 7) / 8;  // width < 2^32, bits <= 64
  return rows > kMost / rowBytes ? kMost : rows * rowBytes;
}

}  // namespace

std::optional<PngHeader> ReadPngHeader(const std::uint8_t* bytes, std::size_t count) {
  if (count < kPngHeaderEnd || !IsPngData(bytes, count)) return std::nullopt;
  const std::uint8_t* chunk = bytes + sizeof kPngSignature;
  if (BigEndian32(chunk) != 13 || chunk[4] != 'I' || chunk[5] != 'H' || chunk[6] != 'D' ||
      chunk[7] != 'R') {
    return std::nullopt;
  }
  const std::uint8_t* data = chunk + 8;
  PngHeader header;
  header.width = BigEndian32(data);
  header.height = BigEndian32(data + 4);
  header.bitDepth = data[8];
  header.colourType = data[9];
  header.interlaced = data[12] != 0;
  return header;
}

int PngBitsPerPixel(const PngHeader& header) {
  return SamplesPerPixel(header.colourType) * header.bitDepth;
}

std::uint64_t PngFilteredBytes(const PngHeader& header) {
  const int bits = PngBitsPerPixel(header);
  if (bits == 0) return 0;
  if (!header.interlaced) return RowsBytes(header.width, header.height, bits);
  std::uint64_t total = 0;
  for (const Pass& pass : kAdam7) {
    total = Add(total, RowsBytes(Count(header.width, pass.column, pass.columnStep),
                                 Count(header.height, pass.row, pass.rowStep), bits));
  }
  return total;
}

}  // namespace pixmuta::image
