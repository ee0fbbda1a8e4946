#pragma once
// An INPUT of the filter forms opened as a 24-bit image: a BMP, PPM or PGM file as the
// program's Open reads it, a PNG file, or "-" for any of them on standard input.

#include <cstdint>
#include <vector>

#include "cli/failure_text.h"
#include "image/image_buffer.h"
#include "image/image_losses.h"

namespace pixmuta::cli {

constexpr const char kStandardStream[] = "-";

struct InputImage {
  image::ImagePtr image;        // nullptr on failure
  FailureText failure;          // on failure: what to report
  image::ImageLosses losses{};  // on success: what the 24 bits could not keep
  // On success, the room of the file's bytes where the decoder left it (a PPM or PGM, whose
  // bytes are read straight into the image): room for a block of about the image's size.
  std::vector<std::uint8_t> room{};
};

// argument is the INPUT as given (UTF-8).
InputImage OpenInputImage(const std::string& argument);

}  // namespace pixmuta::cli
