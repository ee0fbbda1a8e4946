#pragma once
// The usage text of pixmuta-cli.

#include <ostream>

namespace pixmuta::cli {

void PrintUsage(std::ostream& out);

}  // namespace pixmuta::cli
