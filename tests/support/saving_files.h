#pragma once
// The temporary files that saves write beside their targets.

#include <filesystem>
#include <string>
#include <vector>

namespace pixmuta::testing {

// The names in folder that end in ".saving", sorted.
std::vector<std::string> SavingFiles(const std::filesystem::path& folder);

}  // namespace pixmuta::testing
