#pragma once
// What pixmuta-cli says when the filter library in the current directory cannot be read.

#include <ostream>

namespace pixmuta::cli {

// Whether the library file is missing (which --list-filters takes for an empty library).
bool LibraryIsMissing();

// "pixmuta-cli: cannot read the filter library pixmuta.ini in the current directory: " and
// why, as a line on err.
void ReportUnreadableLibrary(std::ostream& err);

}  // namespace pixmuta::cli
