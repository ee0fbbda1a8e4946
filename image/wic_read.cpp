#ifdef _WIN32

#include "image/wic_read.h"

#include <string>
#include <utility>

#include "image/messages.h"
#include "image/wic_decode.h"
#include "image/wic_error_text.h"

namespace pixmuta::image {

DecodedImage DecodeWithWic(const std::vector<std::uint8_t>& bytes, const char* format) {
  WicDecoded decoded = DecodeWicBytes(bytes.data(), bytes.size());
  DecodedImage result;
  if (decoded.image) {
    result.image = std::move(decoded.image);
    result.losses = decoded.losses;
    return result;
  }
  if (decoded.message == kOutOfMemoryMessage) {
    result.outOfMemory = true;
    result.problem = "out of memory";
  } else {
    const std::string why = !decoded.reason.empty() ? decoded.reason : WicErrorText(decoded.error);
    result.problem = std::string("the ") + format + " cannot be read: " + why;
  }
  return result;
}

}  // namespace pixmuta::image

#endif
