// Opens the input as an image file (a BMP when it starts with "BM", else a PPM/PGM); an image
// that opens is saved as a BMP and must read back to the same pixels.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "image/bmp_file.h"
#include "image/messages.h"
#include "image/open_image.h"

using namespace pixmuta;

namespace {

bool SamePixels(const image::ImageBuffer& a, const image::ImageBuffer& b) {
  const int width = image::ImageWidth(a);
  const int height = image::ImageHeight(a);
  if (width != image::ImageWidth(b) || height != image::ImageHeight(b)) return false;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* rowA = a.data() + image::PixelOffset(a, 0, y);
    const std::uint8_t* rowB = b.data() + image::PixelOffset(b, 0, y);
    if (std::memcmp(rowA, rowB, 3 * static_cast<std::size_t>(width)) != 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool bmp = size >= 2 && data[0] == 'B' && data[1] == 'M';
  const auto path = fuzz::WriteScratch(bmp ? "input.bmp" : "input.ppm", data, size);
  image::OpenedImage opened = image::OpenImageFile(path);
  if (!opened.image) {
    if (!opened.message) std::abort();  // a refusal always says why
    return 0;
  }
  const auto saved = fuzz::ScratchFolder() / "saved.bmp";
  if (!image::WriteBmp(saved, *opened.image)) std::abort();
  image::OpenedImage again = image::OpenImageFile(saved);
  if (!again.image || !SamePixels(*opened.image, *again.image)) std::abort();
  return 0;
}
