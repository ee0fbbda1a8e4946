#pragma once
// How far from its own row a filter reads the image: whether every R, G and B of the three
// codes reads row y + d for a d in a fixed range, where y is the pixel's own row, so that
// a run can keep just the rows around the one it evaluates instead of the whole image.
//
// The proof follows the values the codes store: the pixel's y (when no code writes it) is
// y + 0; a sum or difference of such a value and a numeric constant, an assignment or a
// copy of one, is y plus a shifted range. Any other value (a constant row, a product, a
// loop's counter, a variable no code writes) is not bounded, and neither is a filter that
// reads rows through it. Every place is taken with all the values any instruction may store
// there, so the range holds whichever path a pixel takes.

#include "filter/filter_codes.h"

namespace pixmuta::filter {

// The farthest a bounded filter may read from its own row, either way.
constexpr int kMaxRowReach = 256;

struct RowReach {
  bool bounded = false;  // every pixel read is of a row from y - above to y + below
  int above = 0;
  int below = 0;
};

// yStorage: the storage bit (pixel_independence.h) of the variable y, or -1 when it is none.
RowReach AnalyseRowReach(const FilterCodes& codes, int yStorage);

}  // namespace pixmuta::filter
