#pragma once
// The image forms of pixmuta-cli, parsed and handed to their commands.

#include <ostream>
#include <string>
#include <vector>

namespace pixmuta::cli {

// Returns an ExitStatus.
int RunImageCommand(const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err);

}  // namespace pixmuta::cli
