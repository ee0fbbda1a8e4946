#pragma once
// Numbers as pixmuta-cli prints them.

#include <string>

namespace pixmuta::cli {

// The shortest text that reads back as the same double: 64, -5, 0.1, 1e+19, inf, -0.
// Every not-a-number prints as nan, whatever its sign bit.
std::string NumberText(double value);

}  // namespace pixmuta::cli
