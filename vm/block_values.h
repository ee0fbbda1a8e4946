#pragma once
// Repeated work taken out of a block's lane steps, once per run (block_values.cpp).

#include "vm/block_code.h"

namespace pixmuta::vm {

// Whether a lane step reads its first and its second operand lane.
bool ReadsFirstLane(LaneOp op);
bool ReadsSecondLane(LaneOp op);

// Rewrites the steps, stores, results and loads of a usable block made for codeCount codes
// so that no value is worked out twice, the block giving what it gave before; leaves it as
// it is when it cannot (or when it has loops). Allocates nothing.
void NumberBlockValues(BlockCode& block, int codeCount);

}  // namespace pixmuta::vm
