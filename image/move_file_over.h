#pragma once
// Moves a finished file over its target in one step, replacing the target if it exists.

#include <filesystem>

namespace pixmuta::image {

bool MoveFileOver(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace pixmuta::image
