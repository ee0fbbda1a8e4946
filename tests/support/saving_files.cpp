/*
 * Looks at one folder level without descending, and sorts because directory iteration has no
 * specified order.
 */
#include "support/saving_files.h"

#include <algorithm>

namespace pixmuta::testing {

std::vector<std::string> SavingFiles(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().u8string();
    const std::string suffix = ".saving";
    // Size first: for a shorter name the unsigned subtraction would wrap and compare would throw
    // out_of_range.
    if (name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace pixmuta::testing
