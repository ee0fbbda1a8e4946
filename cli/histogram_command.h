#pragma once
// pixmuta-cli --histogram [--cumulative] [--select X1,Y1,X2,Y2] INPUT

#include <ostream>

#include "cli/image_request.h"

namespace pixmuta::cli {

// Prints the histogram's information text for the image or the selection. Returns an
// ExitStatus.
int RunHistogramCommand(const ImageRequest& request, std::ostream& out, std::ostream& err);

}  // namespace pixmuta::cli
