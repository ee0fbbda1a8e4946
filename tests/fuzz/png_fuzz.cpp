// Decodes the input as pixmuta-cli reads a PNG; an image that decodes is encoded again and
// must decode to the same bytes.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/png_codec.h"

using namespace pixmuta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  const cli::PngDecoded decoded = cli::DecodePng(bytes);
  if (!decoded.image) return 0;
  std::vector<std::uint8_t> encoded;
  std::string problem;
  if (!cli::EncodePng(*decoded.image, encoded, problem)) std::abort();
  const cli::PngDecoded again = cli::DecodePng(encoded);
  if (!again.image || again.image->bytes != decoded.image->bytes) std::abort();
  return 0;
}
