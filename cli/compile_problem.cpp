/*
 * Prints the compiler's message and, when the failing place is known, the Shift-JIS expression in
 * UTF-8 with a caret line under it. ReportCompileFailure streams whatever CaretLines returns, so
 * an unusable place or text leaves just the message.
 */
#include "cli/compile_problem.h"

#include <algorithm>

#include "cli/text_encoding.h"

namespace pixmuta::cli {

std::string CaretLines(const std::string& text, int offset, int length) {
  if (offset < 0 || static_cast<std::size_t>(offset) > text.size() || length < 0) return "";
  // Tabs and line breaks would move the caret off its place: each shows as one blank.
  std::string shown = text;
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  std::string utf8;
  if (!ShiftJisToUtf8(shown, utf8)) return "";
  const std::size_t end = std::min(text.size(), static_cast<std::size_t>(offset + length));
  // At least one column is marked. Offset 4 and length 3 in a 6-byte text give end 6 and "^~";
  // length 0 still gives "^".
  const std::size_t marked = std::max<std::size_t>(1, end - static_cast<std::size_t>(offset));
  return "  " + utf8 + "\n  " + std::string(static_cast<std::size_t>(offset), ' ') + "^" +
         std::string(marked - 1, '~') + "\n";
}

void ReportCompileFailure(std::ostream& err, const char* message, const std::string& text,
                          int offset, int length) {
  err << "pixmuta-cli: " << ShiftJisToUtf8Lenient(message) << '\n'
      << CaretLines(text, offset, length);
}

}  // namespace pixmuta::cli
