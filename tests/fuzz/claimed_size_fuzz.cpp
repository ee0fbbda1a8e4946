// Reads the input's header claim, then opens it as pixmuta-cli does (PNG and JPEG by their
// bytes, else a BMP when it starts with "BM", else a PPM/PGM): an image that opens has the
// sides its header claims (a JPEG turned by its EXIF orientation has them swapped), so that
// no file a batch opens can take more than it reserved for it.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_support.h"
#include "image/claimed_size.h"
#include "image/image_codecs.h"
#include "image/open_image.h"

using namespace pixmuta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool bmp = size >= 2 && data[0] == 'B' && data[1] == 'M';
  const auto path = fuzz::WriteScratch(bmp ? "input.bmp" : "input.ppm", data, size);
  const std::optional<image::ClaimedImage> claim = image::ReadClaimedImage(path);
  if (claim && (claim->width == 0 || claim->height == 0 || claim->fileBytes != size)) {
    std::abort();
  }
  image::ImagePtr opened;
  const std::optional<image::ReadFormat> format = image::ReadFormatOf(data, size);
  if (format) {
    opened = image::DecodeImage(*format, std::vector<std::uint8_t>(data, data + size)).image;
  } else {
    opened = image::OpenImageFile(path).image;
  }
  if (!opened) return 0;
  // It opened, so its header told its size; a BigTIFF's is not read.
  const bool bigTiff = format == image::ReadFormat::kTiff && size >= 4 && (data[2] | data[3]) == 43;
  if (!claim && !bigTiff) std::abort();
  if (!claim) return 0;
  const auto width = std::uint64_t(image::ImageWidth(*opened));
  const auto height = std::uint64_t(image::ImageHeight(*opened));
  const bool same = width == claim->width && height == claim->height;
  const bool turned =
      format == image::ReadFormat::kJpeg && width == claim->height && height == claim->width;
  if (!same && !turned) std::abort();
  return 0;
}
