// The Windows build's JPEG decoder: the Windows Imaging Component, which also applies the
// EXIF orientation.
#ifdef _WIN32

#include "image/jpeg_codec.h"
#include "image/wic_read.h"

namespace pixmuta::image {

std::string JpegLibraryText() { return "Windows Imaging Component"; }

DecodedImage DecodeJpeg(const std::vector<std::uint8_t>& bytes) {
  return DecodeWithWic(bytes, "JPEG");
}

}  // namespace pixmuta::image

#endif
