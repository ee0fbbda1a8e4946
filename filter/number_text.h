#pragma once
// A number as pixmuta-cli's --eval and the pixel inspection print it: the shortest text that
// reads back as the same double (64, -5, 0.1, 1e+19, inf, -0); every not-a-number prints as
// nan, whatever its sign bit.

#include <string>

namespace pixmuta::filter {

std::string NumberText(double value);

}  // namespace pixmuta::filter
