#pragma once
// What pixmuta-cli says when the filter library cannot be read.

#include <ostream>

#include "cli/library_place.h"
#include "image/file_lock.h"

namespace pixmuta::cli {

// Whether the library file is missing (which --list-filters takes for an empty library).
bool LibraryIsMissing(const LibraryPlace& library);

// Whether the library is there but is not a regular file (a folder, a FIFO, a device),
// which no command reads or writes.
bool LibraryIsNoRegularFile(const LibraryPlace& library);

// When the lock was not taken as the command needs it (a save needs it; a read goes without
// a lock file, but not past a writer): says on err why, and returns true.
bool ReportLockProblem(const LibraryPlace& library, image::LockResult result, bool saving,
                       std::ostream& err);

// "pixmuta-cli: cannot read the filter library FILE: " and why, as a line on err (FILE
// followed by "in the current directory" for the current folder's).
void ReportUnreadableLibrary(const LibraryPlace& library, std::ostream& err);

// How a message names the library: its file, and for the current folder's, so.
std::string LibraryInMessage(const LibraryPlace& library);

}  // namespace pixmuta::cli
