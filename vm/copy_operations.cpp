/*
 * Carries out the output operator by writing operand 0, or 0.0 when there is none, to the result.
 */
#include "vm/builtins.h"
#include "vm/text_copy.h"

namespace pixmuta::vm {

int CopyNumber(const Operation& op) {
  *op.number = op.Num(0);
  return 1;
}

int CopyString(const Operation& op) {
  CopyText(op.text, op.Str(0));
  return 1;
}

int CopyNothing(const Operation& op) {
  *op.number = 0.0;
  return 1;
}

}  // namespace pixmuta::vm
