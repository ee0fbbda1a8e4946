#pragma once
// pixmuta-cli [-r EXPR] [-g EXPR] [-b EXPR] [--filter NAME] [--select X1,Y1,X2,Y2]
//             [--quiet] INPUT OUTPUT

#include <ostream>

#include "cli/image_request.h"

namespace pixmuta::cli {

// Opens INPUT as the program's Open does, compiles the three expressions, runs the filter
// over the selection (or the whole image) and writes OUTPUT as a 24-bit BMP. Nothing is
// written when any step fails. Returns an ExitStatus.
int RunFilterCommand(const ImageRequest& request, std::ostream& err);

}  // namespace pixmuta::cli
