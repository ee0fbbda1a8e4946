#pragma once
// One built-in operation (every code below 30000, and the pixel codes when no reader).

#include "vm/exec_code.h"
#include "vm/machine.h"

namespace pixmuta::vm {

// On success the result slot is written and index advances by one; on failure index
// stays and errorText holds the message.
[[nodiscard]] int ExecuteInstruction(Machine& machine, const ExecCode& code, int& index,
                                     char* errorText);

}  // namespace pixmuta::vm
