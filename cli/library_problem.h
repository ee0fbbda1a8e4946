#pragma once
// What pixmuta-cli says when the filter library cannot be read.

#include <ostream>

#include "cli/library_place.h"

namespace pixmuta::cli {

// Whether the library file is missing (which --list-filters takes for an empty library).
bool LibraryIsMissing(const LibraryPlace& library);

// "pixmuta-cli: cannot read the filter library FILE: " and why, as a line on err (FILE
// followed by "in the current directory" for the current folder's).
void ReportUnreadableLibrary(const LibraryPlace& library, std::ostream& err);

// How a message names the library: its file, and for the current folder's, so.
std::string LibraryInMessage(const LibraryPlace& library);

}  // namespace pixmuta::cli
