#pragma once
// pixmuta-cli --list-filters
// pixmuta-cli --save-filter NAME [-r EXPR] [-g EXPR] [-b EXPR]
// Both work on the filter library that cli/library_place.h finds.

#include <ostream>

#include "cli/image_request.h"

namespace pixmuta::cli {

// The names in the order of the filter dialog's sorted list, one a line; a missing library
// lists nothing, one that cannot be read is reported. Returns an ExitStatus.
int RunListFiltersCommand(const ImageRequest& request, std::ostream& out, std::ostream& err);

// Appends the filter (missing expressions r, g, b); a name or expression longer than the
// library holds is refused, as are a filter that does not compile and a name the library
// has already (unless --replace, which takes the old filter of that name out). Returns an
// ExitStatus.
int RunSaveFilterCommand(const ImageRequest& request, std::ostream& err);

}  // namespace pixmuta::cli
