#pragma once
// The interpreter loop and its control instructions.

#include "vm/exec_code.h"
#include "vm/machine.h"

namespace pixmuta::vm {

constexpr long kStepLimit = 10000000;

// Runs the code from instruction 0 to its end; result and reader may be null.
[[nodiscard]] int RunCode(Machine& machine, const ExecCode& code, RunResult* result,
                          PixelReader* reader, char* errorText);
[[nodiscard]] int ControlStep(Machine& machine, const ExecCode& code, int& index, char* errorText);
[[nodiscard]] int CallPixelReader(Machine& machine, const ExecCode& code, int& index,
                                  PixelReader& reader, char* errorText);

}  // namespace pixmuta::vm
