#pragma once
// Parts of file names that no other process or thread draws at the same time.

#include <string>

namespace pixmuta::image {

// Sixteen hexadecimal digits, different at every call in this process and, but for a
// chance of about one in 2^40, from those of any other process.
std::string UniqueNamePart();

}  // namespace pixmuta::image
