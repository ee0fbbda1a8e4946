#pragma once
// pixmuta-cli --inspect X,Y INPUT: one pixel of the filter, printed on standard output.

#include <ostream>

#include "cli/image_request.h"

namespace pixmuta::cli {

// Prints, one line each: "pixel X,Y"; "input r = N" for r, g and b; then, when the pixel
// is in the selection, "result red = VALUE" (or "result red failed: MESSAGE") for the three
// codes before clamping, and "variable NAME = VALUE" for the filter's own variables after
// the last channel (filter/pixel_inspection.h), numbers as --eval prints them, texts in
// double quotes. Writes no image. Returns an ExitStatus.
int RunInspectCommand(const ImageRequest& request, std::ostream& out, std::ostream& err);

}  // namespace pixmuta::cli
