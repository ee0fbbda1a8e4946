// Writing PNG: 8-bit RGB through libpng natively, through the Windows Imaging Component in
// the Windows build.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "image/png_codec.h"

#ifdef PIXMUTA_HAVE_PNG
#include <png.h>
#elif defined(_WIN32)
#include "image/wic_com.h"
#include "image/wic_encode.h"
#endif

namespace pixmuta::image {

#ifdef PIXMUTA_HAVE_PNG

bool EncodePng(const ImageBuffer& source, std::vector<std::uint8_t>& bytes, std::string& problem) {
  const int width = ImageWidth(source);
  const int height = ImageHeight(source);
  std::vector<std::uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = source.data() + PixelOffset(source, x, y);
      std::uint8_t* q = rgb.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
      q[0] = p[2];
      q[1] = p[1];
      q[2] = p[0];
    }
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
    problem = std::string("the PNG cannot be made: ") + png.message;
    png_image_free(&png);
    return false;
  }
  bytes.resize(size);
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) {
    problem = std::string("the PNG cannot be made: ") + png.message;
    png_image_free(&png);
    return false;
  }
  bytes.resize(size);
  png_image_free(&png);
  return true;
}

#elif defined(_WIN32)

bool EncodePng(const ImageBuffer& image, std::vector<std::uint8_t>& bytes, std::string& problem) {
  std::uint32_t error = 0;
  if (EncodePngWic(image, bytes, error)) return true;
  problem = "the PNG cannot be made: " + WicErrorText(error);
  return false;
}

#else

bool EncodePng(const ImageBuffer&, std::vector<std::uint8_t>&, std::string& problem) {
  problem = kNoPngMessage;
  return false;
}

#endif

}  // namespace pixmuta::image
