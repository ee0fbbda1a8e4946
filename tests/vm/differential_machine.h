#pragma once
// The machine a differential case starts from: the predefined variables, the extra
// variables and macros the expression generator names, and work slots, stacks and random
// state filled at random (so that a run that reads what it has not written, or writes past
// a text's end, shows).

#include "seeded_random.h"
#include "vm/machine.h"

namespace pixmuta::vm::test {

void StartMachine(Machine& machine, SeededRandom& random);

// Sets x, y, r, g, b, width, height, left, right, top and bottom as the filter run does for
// the pixel with that index of the pixel table (taken modulo its size).
void SetPixelVariables(Machine& machine, int pixel);

}  // namespace pixmuta::vm::test
