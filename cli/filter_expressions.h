#pragma once
// The three expression texts a command line asks for: r, g, b, or those of a named filter
// in the library, with -r, -g and -b given on the same line taking their place; and a filter
// that does not compile, told as pixmuta-cli tells it: the system's message, then the
// expression and a caret line under the place where the compiler stopped, when it knows
// the place.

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

// A filter that did not compile, reported on err. message and text are Shift-JIS; offset
// and length count bytes of text (offset -1: no place known).
void ReportCompileFailure(std::ostream& err, const char* message, const std::string& text,
                          int offset, int length);

// The two lines under the message: the text (UTF-8) and the caret line, each indented by
// two spaces. A Shift-JIS byte is one column wide on a terminal (a double-byte character
// takes two), so the caret stands offset columns in. Empty when the place is not inside
// the text or the text does not convert.
std::string CaretLines(const std::string& text, int offset, int length);

}  // namespace pixmuta::cli
