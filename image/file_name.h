#pragma once
// The name test of the probes: a path of at least 5 characters ending in a given extension.

#include <filesystem>

namespace pixmuta::image {

// extension is four ASCII characters in lower case, such as ".bmp"; A-Z in the path
// count as a-z.
bool HasExtension(const std::filesystem::path& path, const char* extension);

}  // namespace pixmuta::image
