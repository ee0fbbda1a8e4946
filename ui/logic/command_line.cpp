/*
 * Takes the path out of the command line, without its enclosing quotes if it has them.
 */
#include "ui/logic/command_line.h"

namespace pixmuta::ui {

std::wstring PathFromCommandLine(std::wstring_view commandLine) {
  const std::size_t n = commandLine.size();
  // A lone quote is both front and back; n >= 2 keeps it as text.
  const bool quoted = n >= 2 && commandLine.front() == L'"' && commandLine.back() == L'"' &&
                      commandLine.substr(1, n - 2).find(L'"') == std::wstring_view::npos;
  if (quoted) return std::wstring(commandLine.substr(1, n - 2));
  return std::wstring(commandLine);
}

}  // namespace pixmuta::ui
