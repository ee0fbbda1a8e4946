#pragma once
// The compile driver: text -> tokens -> syntax check -> macro expansion -> syntax check
// -> code generation.

#include "lang/token_seq.h"
#include "vm/exec_code.h"
#include "vm/machine.h"

namespace pixmuta::lang {

// Installs the language's hooks in the machine (lang/install_language.h), then compiles.
[[nodiscard]] int CompileExpression(vm::Machine& machine, const char* text, vm::ExecCode& code,
                                    char* errorText);
// The same; on failure place tells where the text is at fault, on success it is {-1, 0}.
[[nodiscard]] int CompileExpression(vm::Machine& machine, const char* text, vm::ExecCode& code,
                                    char* errorText, ErrorPlace& place);
void ResetExecCode(vm::ExecCode& code);
[[nodiscard]] int CheckSyntax(const char* kinds, char* errorText);
// The same; on failure place holds the tokens at fault.
[[nodiscard]] int CheckSyntax(const char* kinds, char* errorText, TokenPlace& place);

}  // namespace pixmuta::lang
