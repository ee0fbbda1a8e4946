#pragma once
// How far from its own row a filter reads the image: whether every R, G and B of the three
// codes reads row y + d for a d in a fixed range, where y is the pixel's own row, so that
// a run can keep just the rows around the one it evaluates instead of the whole image.
//
// The proof follows the values the codes store, each as y plus an offset in a range: the
// pixel's y (when no code writes it) is y + 0; height is more than y and bottom no less (so
// min(y+1, height-1) is y or y + 1), a constant c or top no more than c (so max(y-1, 0) is
// y - 1 or y); a sum or difference with a numeric constant shifts the range, max and min
// take the larger or smaller ends, an assignment or a copy keeps it. Any other value (a
// product, a loop's counter, a variable no code writes) may be anything, and a filter that
// reads rows through a value whose range is not bounded both ways is not bounded. Every place is
// taken with all the values any instruction may store there, so the range holds whichever path a
// pixel takes.

#include "filter/filter_codes.h"

namespace pixmuta::filter {

// The farthest a bounded filter may read from its own row, either way.
constexpr int kMaxRowReach = 256;

struct RowReach {
  bool bounded = false;  // every pixel read is of a row from y - above to y + below
  int above = 0;
  int below = 0;
};

// The storage bits (pixel_independence.h) of the run's variables y, height, top and bottom,
// -1 for one that is none.
struct RowVariables {
  int y = -1;
  int height = -1;
  int top = -1;
  int bottom = -1;
};

RowReach AnalyseRowReach(const FilterCodes& codes, const RowVariables& rows);

}  // namespace pixmuta::filter
