#pragma once
// The image numbers a filter names by constants: the third argument of R, G and B and the
// argument of width and height, where the expression writes a number rather than
// computing it. A front end that knows how many images there are can refuse a filter that
// names one it does not have before anything runs; a computed number that names no image
// reads as outside, as the run gives it.

#include <optional>

#include "filter/filter_codes.h"
#include "vm/exec_code.h"

namespace pixmuta::filter {

// The first constant image number of code (in the order of its instructions) that names
// none of images 0 .. count - 1 once truncated toward zero, or none.
std::optional<double> FirstMissingImage(const vm::ExecCode& code, int count);

// The same over the three codes, red first.
std::optional<double> FirstMissingImage(const FilterCodes& codes, int count);

}  // namespace pixmuta::filter
