#include "filter/pixel_rows.h"

#include <cstdint>
#include <cstring>

#include "image/pixel_view.h"
#include "image/row_bands.h"

namespace pixmuta::filter {

using image::ImageBuffer;

bool HasValidPixelRows(const ImageBuffer& image) {
  if (image.size() < image::kHeadersSize) return false;
  if (image::ReadU16(image, image::kBiBitCount) != 24 || image::IsCompressed(image)) return false;
  const int width = image::ImageWidth(image);
  const int height = image::ImageHeight(image);
  // A negative height, which marks top-down rows, is refused here together with empty images.
  if (width < 1 || height < 1) return false;
  // Summed in 64 bits, since a row offset near the 32-bit limit plus the rows would wrap and pass
  // the test.
  const std::uint64_t end = std::uint64_t{image::ReadU32(image, image::kBfOffBits)} +
                            std::uint64_t(image::ImageStride(image)) * std::uint64_t(height);
  return end <= image.size();
}

bool SameGeometry(const ImageBuffer& a, const ImageBuffer& b) {
  return HasValidPixelRows(a) && HasValidPixelRows(b) &&
         image::ImageWidth(a) == image::ImageWidth(b) &&
         image::ImageHeight(a) == image::ImageHeight(b) &&
         image::ReadU32(a, image::kBfOffBits) == image::ReadU32(b, image::kBfOffBits);
}

bool CopyPixelRows(const ImageBuffer& from, ImageBuffer& to, int threads) {
  if (!SameGeometry(from, to)) return false;
  const image::PixelView rows = image::ViewPixels(from);
  std::uint8_t* const target = image::ViewPixels(to).StoredRows();
  const std::size_t stride = std::size_t(rows.Stride());
  image::ForEachRowBand(rows.Height(), stride, threads, [&](int first, int end) {
    std::memcpy(target + std::size_t(first) * stride,
                rows.StoredRows() + std::size_t(first) * stride, std::size_t(end - first) * stride);
  });
  return true;
}

}  // namespace pixmuta::filter
