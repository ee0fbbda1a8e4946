#include <cstdint>

#include "image/pnm_file.h"
#include "image/pnm_kind.h"
#include "image/pnm_samples.h"

namespace pixmuta::image {

ImagePtr PnmToImage(PnmRaster raster) {
  const PnmKind kind = PnmKindOf(raster.kind[0], raster.kind[1]);
  if (kind == PnmKind::kUnknown || raster.width <= 0 || raster.height <= 0) return nullptr;
  const std::uint64_t width = static_cast<std::uint64_t>(raster.width);
  const std::uint64_t height = static_cast<std::uint64_t>(raster.height);
  ImagePtr image = NewImage24(raster.width, raster.height);
  if (!image) return nullptr;
  const std::uint64_t stride = static_cast<std::uint64_t>(ImageStride(*image));

  // The file's first row is the top of the image: the last stored row.
  SampleReader samples(raster.raster, IsPlainText(kind), raster.maxval);
  const bool colour = IsColour(kind);
  for (std::uint64_t row = height; row-- > 0;) {
    std::uint8_t* pixel = image->data() + kHeadersSize + row * stride;
    for (std::uint64_t column = 0; column < width; ++column, pixel += 3) {
      if (colour) {
        pixel[2] = samples.Next();
        pixel[1] = samples.Next();
        pixel[0] = samples.Next();
      } else {
        pixel[0] = pixel[1] = pixel[2] = samples.Next();
      }
    }
  }
  return image;
}

}  // namespace pixmuta::image
