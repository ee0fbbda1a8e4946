#pragma once
// A filter that does not compile, told as pixmuta-cli tells it: the system's message, then
// the expression and a caret line under the place where the compiler stopped, when it
// knows the place.

#include <ostream>
#include <string>

namespace pixmuta::cli {

// message and text are Shift-JIS; offset and length count bytes of text (offset -1: no
// place known).
void ReportCompileFailure(std::ostream& err, const char* message, const std::string& text,
                          int offset, int length);

// The two lines under the message: the text (UTF-8) and the caret line, each indented by
// two spaces. A Shift-JIS byte is one column wide on a terminal (a double-byte character
// takes two), so the caret stands offset columns in. Empty when the place is not inside
// the text or the text does not convert.
std::string CaretLines(const std::string& text, int offset, int length);

}  // namespace pixmuta::cli
