#pragma once
// The PNG reader as it was before rows went straight into the 24-bit image: every row
// through a row of 8-bit RGBA, an interlaced image through an RGBA image of its whole size,
// and the image data inflated to its very end. Kept in the tests as the reference that
// DecodePng must agree with, byte for byte and message for message. Native only.

#ifndef _WIN32

#include <cstdint>
#include <vector>

#include "image/image_codecs.h"

namespace pixmuta::image::testing {

DecodedImage DecodePngThroughRgba(const std::vector<std::uint8_t>& bytes);

}  // namespace pixmuta::image::testing

#endif
