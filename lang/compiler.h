#pragma once
// The compile driver: text -> tokens -> syntax check -> macro expansion -> syntax check
// -> code generation.

#include "vm/exec_code.h"
#include "vm/machine.h"

namespace pixmuta::lang {

// Installs the language's hooks in the machine (lang/install_language.h), then compiles.
int CompileExpression(vm::Machine& machine, const char* text, vm::ExecCode& code, char* errorText);
void ResetExecCode(vm::ExecCode& code);
int CheckSyntax(const char* kinds, char* errorText);

}  // namespace pixmuta::lang
