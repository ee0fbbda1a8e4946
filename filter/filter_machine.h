#pragma once
// The language's state as filters need it: the predefined variables defined, so that an
// expression can name x, y, r, g, b, width .. bottom and the other single letters.

#include <memory>

#include "vm/machine.h"

namespace pixmuta::filter {

// Empties the machine's numeric variables and defines the predefined ones, all 0
// (lang/predefined_variables.h). The string variables, macros, work slots, stacks and
// random state are left as they are.
void ReadyForFilters(vm::Machine& machine);

// A new machine, ready for filters.
std::unique_ptr<vm::Machine> NewFilterMachine();

}  // namespace pixmuta::filter
