/*
 * Converts command-line text to paths and Shift-JIS, and system messages back to UTF-8 for the
 * terminal.
 */
#include "cli/cli_text.h"

#include "cli/text_encoding.h"

namespace pixmuta::cli {

std::filesystem::path PathArgument(const std::string& utf8) {
  return std::filesystem::u8path(utf8);
}

bool ShiftJisArgument(const std::string& utf8, const std::string& what, std::string& shiftJis,
                      std::ostream& err) {
  // On failure the message names the argument through what, without repeating its text.
  if (Utf8ToShiftJis(utf8, shiftJis)) return true;
  err << "pixmuta-cli: " << what << " is not UTF-8 text that Shift-JIS can hold\n";
  return false;
}

void PrintSystemMessage(std::ostream& err, const char* message) {
  err << ShiftJisToUtf8Lenient(message) << '\n';
}

}  // namespace pixmuta::cli
