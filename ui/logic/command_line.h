#pragma once
// The command line of the program: the whole text, if not empty, is the path of an image to
// open at start-up. It is not split at spaces.

#include <string>
#include <string_view>

namespace pixmuta::ui {

// A path in one pair of double quotes (the text starts and ends with a quote and holds no
// other) loses those quotes, as the Explorer and the shell write a path with spaces; any
// other text is the path as it stands.
std::wstring PathFromCommandLine(std::wstring_view commandLine);

}  // namespace pixmuta::ui
