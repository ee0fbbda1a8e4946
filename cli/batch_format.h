#pragma once
// The format a batch writes an INPUT in when --format names none: the INPUT's own format
// when pixmuta-cli can write it, PNG otherwise.

#include <string>

#include "cli/image_output.h"

namespace pixmuta::cli {

// PNG, JPEG and WebP (natively) are told by their first bytes, as when they are read; BMP, PPM and
// PGM by their names, a PGM taking PPM, which holds whatever colours the filter makes. An INPUT of
// a format pixmuta-cli only reads (such as GIF, TIFF, and those the Windows Imaging Component
// opens), or that cannot be read at all, takes PNG. input is UTF-8.
ImageFormat BatchFormatOf(const std::string& input);

}  // namespace pixmuta::cli
