#pragma once
// What the headers of a BMP block say about its pixel rows, checked against the block's
// real size so that nothing addressed through them lies outside it.

#include <cstddef>
#include <cstdint>

#include "image/image_buffer.h"

namespace pixmuta::image {

enum class LayoutStatus {
  kSound,       // every row and the palette lie inside the block
  kCompressed,  // the headers are complete but the rows are encoded (biCompression != 0)
  kMalformed,   // headers or rows reach beyond the block, or sizes make no sense
  kTooLarge,    // sizes overflow, or the 24-bit image could not be held in one block
};

struct BmpLayout {
  int width = 0;
  int height = 0;        // number of rows, always positive
  bool topDown = false;  // biHeight was negative: the first stored row is the top one
  int bitCount = 0;
  std::size_t stride = 0;
  std::size_t offBits = 0;
  std::size_t rasterEnd = 0;       // offBits + stride * height
  std::size_t paletteStart = 0;    // 14 + biSize
  std::size_t paletteEntries = 0;  // entries stored between the palette start and the rows
  std::size_t entrySize = 4;       // 3 for a file with the 12-byte core header
  // 16 and 32 bits: where red, green and blue lie in a pixel (5-5-5 and 8-8-8 unless the
  // file gives bit fields).
  std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
  // Bit fields in a header of 56 bytes or more: where alpha lies, which the 24 bits drop;
  // 0 for none.
  std::uint32_t alphaMask = 0;
};

// Accepted bit counts: 1, 4, 8 (palette), 16 (5-5-5 or bit fields), 24, 32 (blue, green,
// red, unused, or bit fields).
LayoutStatus CheckBmpLayout(const ImageBuffer& image, BmpLayout& layout);
// The same for a block of blockSize bytes of which image holds the first ones, the rows
// aside: at least the headers and whatever lies between them and bfOffBits.
LayoutStatus CheckBmpLayout(const ImageBuffer& image, std::uint64_t blockSize, BmpLayout& layout);

bool IsAcceptedBmpBitCount(int bits);

// The bytes of a stored row of width pixels of bits each, and whether the rows, or the
// image at 24 bits with its headers and palette (paletteStart bytes), are too large for
// one block: CheckBmpLayout's kTooLarge. width and height are from 1 to 2^31.
struct BmpRowSizes {
  std::uint64_t stride = 0;
  bool tooLarge = false;
};
BmpRowSizes BmpRowSizesFor(std::uint64_t width, std::uint64_t height, int bits,
                           std::uint64_t paletteStart);

}  // namespace pixmuta::image
