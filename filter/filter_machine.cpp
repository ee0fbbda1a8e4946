/*
 * Makes a language machine usable by filter expressions, either an existing one in place or a
 * newly allocated one.
 */
#include "filter/filter_machine.h"

#include "lang/predefined_variables.h"

namespace pixmuta::filter {

void ReadyForFilters(vm::Machine& machine) { lang::DefinePredefinedVariables(machine); }

std::unique_ptr<vm::Machine> NewFilterMachine() {
  auto machine = std::make_unique<vm::Machine>();
  ReadyForFilters(*machine);
  return machine;
}

}  // namespace pixmuta::filter
