// define and defunc: variables and macro functions created while an expression runs.
#include "lang/macro_definition.h"
#include "lang/names.h"
#include "vm/builtins.h"

namespace pixmuta::vm {

int DefineNumber(const Operation& op) {
  if (!lang::DefineNumVar(op.machine, op.Str(0), op.Num(1), op.errorText)) return 0;
  *op.number = 1;
  return 1;
}

int DefineString(const Operation& op) {
  if (!lang::DefineStrVar(op.machine, op.Str(0), op.Str(1), op.errorText)) return 0;
  *op.number = 1;
  return 1;
}

int Defunc(const Operation& op) {
  if (!lang::DefineMacro(op.machine, op.Str(0), op.Str(1), op.errorText)) return 0;
  *op.number = 1;
  return 1;
}

}  // namespace pixmuta::vm
