// Writing WebP: lossy, at kWebpQuality, through libwebp natively; the Windows build does not
// write WebP.
#include "image/webp_codec.h"

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#ifdef PIXMUTA_HAVE_WEBP
#include <webp/encode.h>
#endif

namespace pixmuta::image {

#ifdef PIXMUTA_HAVE_WEBP

bool EncodeWebp(const ImageBuffer& image, std::vector<std::uint8_t>& bytes, std::string& problem) {
  const int width = ImageWidth(image), height = ImageHeight(image);
  if (width <= 0 || height <= 0) {
    problem = "the image has no pixels";
    return false;
  }
  if (width > WEBP_MAX_DIMENSION || height > WEBP_MAX_DIMENSION) {
    problem = "WebP holds at most " + std::to_string(WEBP_MAX_DIMENSION) + " x " +
              std::to_string(WEBP_MAX_DIMENSION) + " pixels";
    return false;
  }
  // libwebp reads the rows from the top one on, a stride apart: negative, as the image
  // stores them bottom-up.
  const std::uint8_t* top = image.data() + PixelOffset(image, 0, 0);
  const int stride =
      height > 1 ? PixelOffset(image, 0, 1) - PixelOffset(image, 0, 0) : ImageStride(image);
  std::uint8_t* output = nullptr;
  const std::size_t size = WebPEncodeBGR(top, width, height, stride, float(kWebpQuality), &output);
  if (size == 0 || output == nullptr) {
    WebPFree(output);
    problem = "libwebp could not encode the image";
    return false;
  }
  try {
    bytes.assign(output, output + size);
  } catch (const std::bad_alloc&) {
    WebPFree(output);
    throw;
  }
  WebPFree(output);
  return true;
}

#else

bool EncodeWebp(const ImageBuffer&, std::vector<std::uint8_t>&, std::string& problem) {
  problem = "WebP cannot be written by the Windows programs";
  return false;
}

#endif

}  // namespace pixmuta::image
