// define and defunc: variables and macro functions created while an expression runs.
#include "vm/builtins.h"
#include "vm/error_text.h"
#include "vm/language_hooks.h"
#include "vm/name_tables.h"

namespace pixmuta::vm {

int DefineNumber(const Operation& op) {
  if (!DefineNumVar(op.machine, op.Str(0), op.Num(1), op.errorText)) return 0;
  *op.number = 1;
  return 1;
}

int DefineString(const Operation& op) {
  if (!DefineStrVar(op.machine, op.Str(0), op.Str(1), op.errorText)) return 0;
  *op.number = 1;
  return 1;
}

int Defunc(const Operation& op) {
  // A macro body is tokenized by the language; without it the machine cannot store one.
  const LanguageHooks* language = op.machine.language;
  if (language == nullptr || language->defineMacro == nullptr) {
    return FailUnsupported(op.errorText);
  }
  if (!language->defineMacro(op.machine, op.Str(0), op.Str(1), op.errorText)) return 0;
  *op.number = 1;
  return 1;
}

}  // namespace pixmuta::vm
