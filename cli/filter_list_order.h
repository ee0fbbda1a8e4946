#pragma once
// The order in which the filter dialog's sorted name list shows the names: the window
// system compares them without regard to the case of letters.

#include <string>
#include <vector>

namespace pixmuta::cli {

// Sorts Shift-JIS names with the letters A-Z and a-z (single-byte characters only) taken as
// equal, and byte order otherwise; names that compare equal keep their order in the file.
void SortAsFilterList(std::vector<std::string>& names);

}  // namespace pixmuta::cli
