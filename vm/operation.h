#pragma once
// The instruction being executed by ExecuteInstruction, with its operands and result
// resolved: what every built-in operation receives.

#include "vm/exec_code.h"
#include "vm/machine.h"
#include "vm/value_access.h"

namespace pixmuta::vm {

struct Operation {
  Machine& machine;
  const ExecCode& code;
  const Instruction& instruction;
  // The result storage; never null. When the result field names storage of the other type
  // the value goes to a scratch place that nothing reads.
  double* number;
  char* text;
  char* errorText;

  ValueRef Ref(int i) const { return instruction.operands[i]; }
  double Num(int i) const { return NumValue(machine, instruction.operands[i], code); }
  // The operand's text, or the empty text when the operand is not a string.
  const char* Str(int i) const {
    const char* text = StrValue(machine, instruction.operands[i], code);
    return text != nullptr ? text : "";
  }
  // The variable the operation writes (operand letters F and S).
  Slot Var(int i) const { return SlotAddress(machine, instruction.operands[i]); }
  // Stores a numeric result and reports success.
  int SetNumber(double value) const {
    *number = value;
    return 1;
  }
};

}  // namespace pixmuta::vm
