#pragma once
// The two value stacks of the machine: 19 numbers and 9 texts at most.

#include "vm/machine.h"

namespace pixmuta::vm {

// Each returns nonzero on success; a failure changes neither the stack nor the destination.
[[nodiscard]] int PushNum(Machine& machine, double value, char* errorText);
[[nodiscard]] int PushStr(Machine& machine, const char* text, char* errorText);
[[nodiscard]] int PopNum(Machine& machine, double* destination, char* errorText);
[[nodiscard]] int PopStr(Machine& machine, char* destination, char* errorText);  // kTextSize bytes

}  // namespace pixmuta::vm
