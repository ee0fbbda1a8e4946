/*
 * Builds 24-bit BMP images in memory, headers first and then one SetPixel call per pixel. PixelAt
 * and SetPixel share PixelOffset, so tests address pixels by x and y alone.
 */
#include "test_image.h"

namespace pixmuta::filter::testing {

using namespace image;

ImagePtr MakeImage(int width, int height, const std::function<Rgb(int x, int y)>& colour) {
  auto image = std::make_unique<ImageBuffer>();
  // Rows are padded to a multiple of 4 bytes: width 3 has 9 colour bytes and a stride of 12.
  const int stride = (3 * width + 3) / 4 * 4;
  const std::uint32_t size = kHeadersSize + std::uint32_t(stride) * std::uint32_t(height);
  image->bytes.assign(size, 0xEE);
  // The 0xEE fill also covered the headers, so they are cleared for the fields not written below.
  for (std::size_t i = 0; i < kHeadersSize; ++i) image->bytes[i] = 0;
  image->bytes[0] = 'B';
  image->bytes[1] = 'M';
  WriteU32(*image, kBfSize, size);
  WriteU32(*image, kBfOffBits, kHeadersSize);
  WriteU32(*image, kBiSize, kInfoHeaderSize);
  WriteU32(*image, kBiWidth, std::uint32_t(width));
  WriteU32(*image, kBiHeight, std::uint32_t(height));
  WriteU16(*image, kBiPlanes, 1);
  WriteU16(*image, kBiBitCount, 24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) SetPixel(*image, x, y, colour(x, y));
  }
  return image;
}

ImagePtr MakeUniformImage(int width, int height, Rgb colour) {
  return MakeImage(width, height, [colour](int, int) { return colour; });
}

Rgb PixelAt(const ImageBuffer& image, int x, int y) {
  const std::uint8_t* p = image.data() + PixelOffset(image, x, y);
  // Pixels are stored blue, green, red.
  return Rgb{p[2], p[1], p[0]};
}

void SetPixel(ImageBuffer& image, int x, int y, Rgb colour) {
  std::uint8_t* p = image.data() + PixelOffset(image, x, y);
  p[0] = colour.blue;
  p[1] = colour.green;
  p[2] = colour.red;
}

}  // namespace pixmuta::filter::testing
