// The lane steps of run_block.cpp built a second time, for x86-64-v3 (see lane_builds.h).
#if PIXMUTA_WIDE_LANES
#define PIXMUTA_WIDE_LANE_BUILD 1
#include "vm/run_block.cpp"
#endif
