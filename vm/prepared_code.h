#pragma once
// PreparedCode: an ExecCode made ready to run many times on one Machine. Each operand is
// resolved once to the storage it names and each instruction's handler is chosen ahead by
// its operation and operand types, so a run is a flat dispatch loop over resolved steps.
// RunPrepared gives what RunCode gives for the same machine and code: the same values, the
// same failures with the same messages, the same step counting and limit, and the same
// state left behind.

#include "vm/exec_code.h"
#include "vm/machine.h"

namespace pixmuta::vm {

struct PreparedCode {
  Machine* machine = nullptr;
  const ExecCode* code = nullptr;
};

// machine and code must stay where they are while the prepared form is used; the code must
// not change after it is prepared. Allocates nothing.
void PrepareCode(Machine& machine, const ExecCode& code, PreparedCode& prepared);

// RunCode(*prepared.machine, *prepared.code, result, reader, errorText), faster.
int RunPrepared(const PreparedCode& prepared, RunResult* result, PixelReader* reader,
                char* errorText);

}  // namespace pixmuta::vm
