#pragma once
// Random ExecCodes of what the compiler never writes: any operation code (known, unknown,
// pixel, control), operands of every tag with indexes inside, at and beyond their tables,
// results naming constants, variables or the other type, jumps to 99, 100 and beyond, a
// filled instruction 100, codes with no end. Jumps only go forward, so a code ends within
// 101 steps.

#include "seeded_random.h"
#include "vm/exec_code.h"

namespace pixmuta::vm::test {

void MakeRandomCode(SeededRandom& random, ExecCode& code);

}  // namespace pixmuta::vm::test
