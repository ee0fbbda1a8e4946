// push, pop, fpop and spop.
#include "vm/builtins.h"
#include "vm/error_text.h"
#include "vm/text_copy.h"
#include "vm/value_stacks.h"

namespace pixmuta::vm {

// The pushed value is also the result, written only once the push has succeeded.
int PushNumber(const Operation& op) {
  const double x = op.Num(0);
  if (!PushNum(op.machine, x, op.errorText)) return 0;
  *op.number = x;
  return 1;
}

int PushString(const Operation& op) {
  const char* s = op.Str(0);
  if (!PushStr(op.machine, s, op.errorText)) return 0;
  CopyText(op.text, s);
  return 1;
}

int Fpop(const Operation& op) { return PopNum(op.machine, op.number, op.errorText); }

int Spop(const Operation& op) { return PopStr(op.machine, op.text, op.errorText); }

// The variable's previous value becomes the result, so it is saved before the pop replaces it:
// with 3 in the variable and 7 on the stack, the result is 3 and the variable becomes 7.
int PopNumberInto(const Operation& op) {
  double* v = op.Var(0).number;
  if (v == nullptr) return FailUnsupported(op.errorText);
  *op.number = *v;
  return PopNum(op.machine, v, op.errorText);
}

// Same order as PopNumberInto, for text.
int PopStringInto(const Operation& op) {
  char* v = op.Var(0).text;
  if (v == nullptr) return FailUnsupported(op.errorText);
  CopyText(op.text, v);
  return PopStr(op.machine, v, op.errorText);
}

}  // namespace pixmuta::vm
