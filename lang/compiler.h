#pragma once
// The compile driver: text -> tokens -> syntax check -> macro expansion -> syntax check
// -> code generation.

#include "vm/exec_code.h"
#include "vm/machine.h"

namespace pixmuta::lang {

int CompileExpression(vm::Machine& machine, const char* text, vm::ExecCode& code, char* errorText);
void ResetExecCode(vm::ExecCode& code);
int CheckSyntax(const char* kinds, char* errorText);

}  // namespace pixmuta::lang
