// The Windows build's JPEG decoder (the Windows Imaging Component). Not yet written: it says so.
#ifdef _WIN32

#include "cli/jpeg_codec.h"

namespace pixmuta::cli {

bool JpegSupported() { return false; }

PngDecoded DecodeJpeg(const std::vector<std::uint8_t>&) {
  PngDecoded decoded;
  decoded.problem = "JPEG is not supported by this build of pixmuta-cli";
  return decoded;
}

}  // namespace pixmuta::cli

#endif
