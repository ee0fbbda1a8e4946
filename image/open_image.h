#pragma once
// The whole Open sequence of an image file, as the program and pixmuta-cli both use it:
// BMP probe and reader, else PPM/PGM probe and reader, then 24 bits; unless its name ends in
// .bmp, .ppm or .pgm, a JPEG through libjpeg-turbo, and on Windows any other file through
// the Windows Imaging Component (PNG, GIF, TIFF ...).

#include <filesystem>
#include <string>

#include "image/image_buffer.h"
#include "image/image_losses.h"

namespace pixmuta::image {

struct OpenedImage {
  ImagePtr image;  // the 24-bit image, or nullptr on failure
  const char* message =
      nullptr;  // on failure: "ファイルが開けません", "圧縮されています" or "メモリが足りません"
  ImageLosses losses{};  // on success: what the 24 bits could not keep
  // On failure of a file that the Windows Imaging Component knew the format of: why, in the
  // words of the other readers (UTF-8), "the TIFF cannot be read: ..."; else empty.
  std::string problem{};
};

OpenedImage OpenImageFile(const std::filesystem::path& path);

}  // namespace pixmuta::image
