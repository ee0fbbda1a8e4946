#pragma once
// The code listing: an ExecCode written as text, one line per instruction, for the
// developers of the language.

#include <filesystem>

#include "vm/exec_code.h"
#include "vm/machine.h"

namespace pixmuta::vm {

// Writes (replacing) the file in text mode, Shift-JIS. Returns nonzero on success; 0 when
// the file cannot be opened for writing or written.
[[nodiscard]] int WriteCodeListing(const Machine& machine, const std::filesystem::path& fileName,
                                   const ExecCode& program);

}  // namespace pixmuta::vm
