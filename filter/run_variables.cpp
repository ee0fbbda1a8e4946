#include "filter/run_variables.h"

#include "vm/error_text.h"
#include "vm/name_tables.h"
#include "vm/value_ref.h"

namespace pixmuta::filter {
namespace {

double* Resolve(vm::Machine& machine, const char* name, double* scratch) {
  char errorText[vm::kErrorTextSize];
  const vm::ValueRef ref = vm::FindNumVar(machine, name, errorText);
  int index = ref != 0 ? vm::IndexOf(ref) : 0;
  // A new entry takes the value 0 until the run assigns it.
  if (index == 0) index = vm::DefineNumVar(machine, name, 0.0, errorText);
  if (index <= 0 || index >= vm::kNumVarCount) return scratch;
  return &machine.numVars[index].value;
}

}  // namespace

void ResolveRunVariables(vm::Machine& machine, RunVariables& vars) {
  // The order in which the run first assigns them, so missing ones are created in it.
  double* scratch = &vars.scratch;
  vars.width = Resolve(machine, "width", scratch);
  vars.height = Resolve(machine, "height", scratch);
  vars.left = Resolve(machine, "left", scratch);
  vars.right = Resolve(machine, "right", scratch);
  vars.top = Resolve(machine, "top", scratch);
  vars.bottom = Resolve(machine, "bottom", scratch);
  vars.x = Resolve(machine, "x", scratch);
  vars.y = Resolve(machine, "y", scratch);
  vars.r = Resolve(machine, "r", scratch);
  vars.g = Resolve(machine, "g", scratch);
  vars.b = Resolve(machine, "b", scratch);
}

StorageSet PerPixelStorage(const vm::Machine& machine, const RunVariables& vars) {
  StorageSet storage;
  for (const double* variable : {vars.x, vars.y, vars.r, vars.g, vars.b}) {
    for (int i = 0; i < vm::kNumVarCount; ++i) {
      if (variable == &machine.numVars[i].value) storage.set(kNumVarBase + i);
    }
  }
  return storage;
}

}  // namespace pixmuta::filter
