#pragma once
// Setting a machine up to run what the language compiles: define and defunc reach the
// language's names and its macro definition through the hooks installed here.

#include "vm/machine.h"

namespace pixmuta::lang {

// Sets machine.language to the language's hooks (vm/language_hooks.h).
// DefinePredefinedVariables and CompileExpression call it; it may be called again.
void InstallLanguage(vm::Machine& machine);

}  // namespace pixmuta::lang
