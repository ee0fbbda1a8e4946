// The Windows build's JPEG decoder: the Windows Imaging Component, which also applies the
// EXIF orientation.
#ifdef _WIN32

#include "cli/jpeg_codec.h"
#include "cli/wic_codec.h"

namespace pixmuta::cli {

bool JpegSupported() { return true; }

std::string JpegLibraryText() { return "Windows Imaging Component"; }

PngDecoded DecodeJpeg(const std::vector<std::uint8_t>& bytes) { return DecodeWithWic(bytes, "JPEG"); }

}  // namespace pixmuta::cli

#endif
