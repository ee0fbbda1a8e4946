#pragma once
// The image forms of pixmuta-cli, parsed and handed to their commands.

#include <ostream>

#include "cli/command_options.h"

namespace pixmuta::cli {

// Returns an ExitStatus.
int RunImageCommand(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace pixmuta::cli
