#pragma once
// Where pixmuta-cli keeps the filter library: --library FILE; else the one place the Windows
// program finds too (filter/library_place.h): the file PIXMUTA_LIBRARY names; else
// pixmuta.ini in the current folder when there is one; else the user's own library when
// there is one; else the library shipped with the program, which a save copies to the
// user's place first; else pixmuta.ini in the current folder, where a first --save-filter
// makes it. And what pixmuta-cli says when the library cannot be read.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "filter/library_place.h"
#include "image/file_lock.h"

namespace pixmuta::cli {

struct LibraryPlace {
  std::filesystem::path path;
  std::string shown;  // as messages name it (UTF-8)
  bool currentFolder = false;
};

// option is --library's value (UTF-8), when given.
LibraryPlace FindLibrary(const std::optional<std::string>& option);

// The library a save goes into: FindLibrary's, but for a shipped library the user's copy of
// it, made here when it is not there yet. None, after a message on err, when the copy
// cannot be made.
std::optional<LibraryPlace> FindLibraryForSave(const std::optional<std::string>& option,
                                               std::ostream& err);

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

// The files FindLibrary looks at, in its order (UTF-8): --library's alone, or the file
// PIXMUTA_LIBRARY names alone, or pixmuta.ini in the current folder, the user's library and
// the shipped ones.
std::vector<std::string> LibraryPlacesLookedAt(const std::optional<std::string>& option);

// How a message names the library: its file, and for the current folder's, so.
std::string LibraryInMessage(const LibraryPlace& library);

}  // namespace pixmuta::cli
