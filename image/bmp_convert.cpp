/*
 * Turns a bitmap into an uncompressed 24-bit image with bottom-up rows. CheckBmpLayout must accept
 * the image first, and its layout then guides all the later steps. An image that already has 24
 * bits is adjusted in its own block, and others are rewritten pixel by pixel into a new one. Null
 * comes back for no image, an unsound layout or a failed allocation.
 */
#include <algorithm>
#include <cstdint>

#include "image/bmp_file.h"
#include "image/bmp_layout.h"
#include "image/bmp_pixels.h"

namespace pixmuta::image {

namespace {

// A 24-bit image stored top-down is turned bottom-up where it lies.
void TurnRowsBottomUp(ImageBuffer& image, const BmpLayout& layout) {
  std::uint8_t* rows = image.data() + layout.offBits;
  // With 5 rows, 0 and 4 then 1 and 3 change places, and row 2 stays.
  for (int top = 0, bottom = layout.height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(rows + top * layout.stride, rows + (top + 1) * layout.stride,
                     rows + bottom * layout.stride);
  }
  WriteU32(image, kBiHeight, static_cast<std::uint32_t>(layout.height));
}

ImagePtr KeepAs24Bit(ImagePtr image, const BmpLayout& layout) {
  if (layout.topDown) TurnRowsBottomUp(*image, layout);
  // A size field that ends before the rows do is raised to cover them; a larger one is kept.
  if (ReadU32(*image, kBfSize) < layout.rasterEnd) {
    WriteU32(*image, kBfSize, static_cast<std::uint32_t>(layout.rasterEnd));
  }
  image->corePalette = false;
  return image;
}

}  // namespace

ImagePtr ConvertTo24Bit(ImagePtr image) {
  if (!image) return nullptr;
  BmpLayout layout;
  if (CheckBmpLayout(*image, layout) != LayoutStatus::kSound) return nullptr;
  if (layout.bitCount == 24) return KeepAs24Bit(std::move(image), layout);

  // The palette is dropped, so the new rows start where it began.
  const std::size_t headers = layout.paletteStart;
  // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, stored as 16.
  const std::size_t stride = (3 * static_cast<std::size_t>(layout.width) + 3) / 4 * 4;
  ImagePtr wide = NewImage(headers + stride * layout.height);
  if (!wide) return nullptr;
  std::copy(image->bytes.begin(), image->bytes.begin() + headers, wide->bytes.begin());
  WriteU32(*wide, kBfSize, static_cast<std::uint32_t>(wide->size()));
  WriteU32(*wide, kBfOffBits, static_cast<std::uint32_t>(headers));
  WriteU32(*wide, kBiHeight, static_cast<std::uint32_t>(layout.height));
  WriteU16(*wide, kBiBitCount, 24);
  WriteU32(*wide, kBiCompression, 0);  // bit fields are gone with the 16 or 32 bits
  WriteU32(*wide, kBiClrUsed, 0);

  for (int i = 0; i < layout.height; ++i) {
    // For top-down rows the last one is read first: with 4 rows, i = 0 takes row 3.
    const int sourceRow = layout.topDown ? layout.height - 1 - i : i;
    const std::uint8_t* in = image->data() + layout.offBits + sourceRow * layout.stride;
    std::uint8_t* out = wide->data() + headers + i * stride;
    for (int j = 0; j < layout.width; ++j) {
      const Bgr colour = SourcePixel(*image, layout, in, j);
      out[3 * j] = colour.blue;
      out[3 * j + 1] = colour.green;
      out[3 * j + 2] = colour.red;
    }
  }
  return wide;
}

}  // namespace pixmuta::image
