// Decodes the input as a PNG is read; an image that decodes is encoded again and
// must decode to the same bytes.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "image/png_codec.h"

using namespace pixmuta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  const image::DecodedImage decoded = image::DecodePng(bytes);
  if (!decoded.image) return 0;
  std::vector<std::uint8_t> encoded;
  std::string problem;
  if (!image::EncodePng(*decoded.image, encoded, problem)) std::abort();
  const image::DecodedImage again = image::DecodePng(encoded);
  if (!again.image || again.image->bytes != decoded.image->bytes) std::abort();
  return 0;
}
