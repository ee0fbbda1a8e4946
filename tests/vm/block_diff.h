#pragma once
// Running up to three codes over every row of the RowsPixelReader's image two ways, from
// copies of one machine: pixel after pixel through RunCode, and a block at a time through
// the block form, falling back, as the filter row does, to the prepared codes pixel by
// pixel for a block the block form refuses; and saying what differed.

#include <string>
#include <vector>

#include "vm/exec_code.h"
#include "vm/machine.h"

namespace pixmuta::vm::test {

// How the rows ran: every block as a block, some pixel by pixel, or no block form at all
// (the codes are not straight-line numeric code; then nothing is run).
enum class BlockPath { kBlocks, kSomePixels, kNoBlock };

struct BlockOutcome {
  BlockPath path = BlockPath::kNoBlock;
  int loops = 0;          // loops of the block form
  int refusedBlocks = 0;  // blocks run pixel by pixel
  // Empty when every pixel's values and the whole machine after each block agreed, and a
  // refused block changed nothing.
  std::string mismatch;
};

// start's x, y, r, g, b, width and height are set as the filter run sets them.
BlockOutcome RunBlocksBothWays(const Machine& start, const std::vector<const ExecCode*>& codes);

}  // namespace pixmuta::vm::test
