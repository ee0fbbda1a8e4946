#include "cli/jpeg_codec.h"

namespace pixmuta::cli {

bool IsJpegData(const std::uint8_t* bytes, std::size_t count) {
  return count >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// The decoders of the two builds come in their own files; until then, none.
bool JpegSupported() { return false; }

PngDecoded DecodeJpeg(const std::vector<std::uint8_t>&) {
  PngDecoded decoded;
  decoded.problem = "JPEG is not supported by this build of pixmuta-cli";
  return decoded;
}

}  // namespace pixmuta::cli
