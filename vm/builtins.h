#pragma once
// The built-in operations that ExecuteInstruction dispatches to, one group per file.
// Each returns nonzero on success; on failure errorText holds the message.

#include "vm/operation.h"

namespace pixmuta::vm {

// Any instruction the machine cannot carry out.
int FailUnsupported(char* errorText);

// copy_operations.cpp: the output operator @
int CopyNumber(const Operation& op);
int CopyString(const Operation& op);
int CopyNothing(const Operation& op);

}  // namespace pixmuta::vm
