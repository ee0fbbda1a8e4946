#pragma once
// The numeric variables every expression can use from the start.

#include "vm/machine.h"

namespace pixmuta::lang {

constexpr int kPredefinedVariableCount = 32;

// Empties the NumVarTable, then defines x, y, r, g, b, width, height, left, right, top,
// bottom and the other single lower-case letters with the value 0, as indexes 1..32.
// Installs the language's hooks in the machine first (lang/install_language.h).
void DefinePredefinedVariables(vm::Machine& machine);

}  // namespace pixmuta::lang
