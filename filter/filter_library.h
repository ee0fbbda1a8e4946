#pragma once
// The library of named filters: a text file of FilterDefs, each a line "#name" followed by
// the red, green and blue expression lines, Shift-JIS byte for byte. Only ever appended to;
// the first FilterDef of a name is the one that loads.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pixmuta::filter {

inline const std::filesystem::path kFilterLibraryFile = "pixmuta.ini";
// The largest library read, in bytes (64 MiB): some 200,000 filters of ordinary length.
// A larger one, and anything that is not a regular file (a FIFO, a device), is refused as
// a file that cannot be read, so that no read goes on without end.
constexpr std::int64_t kLargestLibrary = 64 * 1024 * 1024;
// Lines are read in pieces of at most 299 bytes; expression buffers hold one and a NUL.
constexpr int kLinePieceSize = 300;

// Empties the list, then adds the name of every name line in file order. false when the file
// cannot be opened or read (the list stays empty).
bool FillFilterList(std::vector<std::string>& list,
                    const std::filesystem::path& file = kFilterLibraryFile);
// Copies the three expression lines of the first FilterDef called name into red, green and
// blue (each at least kLinePieceSize bytes); a line missing at the end of the file becomes
// empty. false when the file cannot be opened or read; true otherwise, also when the name
// is not found, which leaves the buffers as they were.
bool LoadFilter(const char* name, char* red, char* green, char* blue,
                const std::filesystem::path& file = kFilterLibraryFile);
// Appends one FilterDef, creating the file if needed. false when it cannot be opened (or is
// not a regular file) or the lines could not be written.
bool AppendFilter(const char* name, const char* red, const char* green, const char* blue,
                  const std::filesystem::path& file = kFilterLibraryFile);

}  // namespace pixmuta::filter
