#pragma once
// pixmuta-cli [-r EXPR] [-g EXPR] [-b EXPR] [--filter NAME] [--select X1,Y1,X2,Y2]
//             [--quiet] [--format bmp|ppm|pgm|png|webp] INPUT OUTPUT

#include <ostream>

#include "cli/image_request.h"

namespace pixmuta::cli {

// Opens INPUT (a file or "-" for standard input) as the program's Open does, or as PNG,
// compiles the three expressions, runs the filter over the selection (or the whole image)
// and writes OUTPUT in the format of its extension (standard output for "-", BMP unless
// --format says otherwise). Nothing is written when any step fails. Returns an ExitStatus.
int RunFilterCommand(const ImageRequest& request, std::ostream& err);

}  // namespace pixmuta::cli
