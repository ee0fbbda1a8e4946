#pragma once
// The three expression texts a command line asks for: r, g, b, or those of a named filter
// in the library, with -r, -g and -b given on the same line taking their place.

#include <array>
#include <ostream>
#include <string>

#include "cli/image_request.h"

namespace pixmuta::cli {

using ExpressionTexts = std::array<std::string, 3>;  // Shift-JIS

// Returns an ExitStatus; the problem is reported on err.
int ResolveExpressions(const ImageRequest& request, ExpressionTexts& texts, std::ostream& err);

}  // namespace pixmuta::cli
