#pragma once
// Repeated work taken out of a block's lane steps, once per run (block_values.cpp).

#include "vm/block_code.h"

namespace pixmuta::vm {

// Whether a lane step reads its first and its second operand lane.
bool ReadsFirstLane(LaneOp op);
bool ReadsSecondLane(LaneOp op);
// Whether it reads the lane in LaneStep::condition.
inline bool ReadsConditionLane(LaneOp op) {
  return op == LaneOp::kSelect || op == LaneOp::kCarry || op == LaneOp::kReadImage;
}

// Rewrites the steps, stores, results and loads of a usable block made for codeCount codes
// so that no value is worked out twice, the block giving what it gave before; leaves it as
// it is when it cannot (or when it has loops). Allocates nothing.
void NumberBlockValues(BlockCode& block, int codeCount);

// Moves the steps of a usable block that work only on the run's constants (loads, literals
// and the values of such steps) from its steps to its run steps, which RunBlock runs once
// for all its blocks. Allocates nothing.
void TakeOutRunValues(BlockCode& block);

}  // namespace pixmuta::vm
