#pragma once
// Storing a new macro function (defunc reaches it through the machine's language hooks).

#include "vm/machine.h"

namespace pixmuta::lang {

// The MacroTable index (1..49), or 0 with one message.
[[nodiscard]] int DefineMacro(vm::Machine& machine, const char* name, const char* body,
                              char* errorText);

}  // namespace pixmuta::lang
