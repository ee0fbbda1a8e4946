// The row conversions of row_convert.cpp built a second time, for x86-64-v3 (see
// row_builds.h).
#if PIXMUTA_WIDE_LANES
#define PIXMUTA_WIDE_ROW_BUILD 1
#include "image/row_convert.cpp"
#endif
