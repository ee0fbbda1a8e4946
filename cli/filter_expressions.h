#pragma once
// The three expression texts a command line asks for: r, g, b, or those of a named filter
// in the library, with -r, -g and -b given on the same line taking their place.

#include <array>
#include <ostream>
#include <string>

#include "cli/image_request.h"
#include "filter/compile_filter.h"
#include "filter/filter_library.h"

namespace pixmuta::cli {

using ExpressionTexts = std::array<std::string, 3>;  // Shift-JIS

// The longest expression, in Shift-JIS bytes, that the command line takes: what the filter
// dialog's edits and the library's lines hold. A name line in the library holds "#" and
// the name, so a name is one byte shorter.
constexpr std::size_t kLongestExpression = filter::kExpressionSize - 1;
constexpr std::size_t kLongestFilterName = filter::kLinePieceSize - 2;

// Checks that text (Shift-JIS) is no longer than limit bytes; otherwise reports it, naming
// what the argument is, on err. An argument is refused rather than cut and run.
bool FitsTheLimit(const std::string& text, std::size_t limit, const std::string& what,
                  std::ostream& err);

// Returns an ExitStatus; the problem is reported on err. -r, -g or -b longer than
// kLongestExpression bytes is refused with kExitBadInput.
int ResolveExpressions(const ImageRequest& request, ExpressionTexts& texts, std::ostream& err);

}  // namespace pixmuta::cli
