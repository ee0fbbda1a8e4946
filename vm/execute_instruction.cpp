#include "vm/execute_instruction.h"

#include "vm/builtins.h"
#include "vm/error_text.h"
#include "vm/op_codes.h"
#include "vm/value_access.h"

namespace pixmuta::vm {

int FailUnsupported(char* errorText) {
  SetError(errorText, "サポートしていない命令が含まれています");
  return 0;
}

namespace {

int Dispatch(const Operation& op) {
  switch (op.instruction.code) {
    case kCopyNumCode: return CopyNumber(op);
    case kCopyStrCode: return CopyString(op);
    case kCopyNothingCode: return CopyNothing(op);
    default: return FailUnsupported(op.errorText);
  }
}

}  // namespace

int ExecuteInstruction(Machine& machine, const ExecCode& code, int& index, char* errorText) {
  if (index < 0 || index >= kCodeCount) return FailUnsupported(errorText);
  const Instruction& instruction = code.code[index];
  const Slot result = SlotAddress(machine, instruction.result);
  if (result.number == nullptr && result.text == nullptr) return FailUnsupported(errorText);

  double scratchNumber = 0.0;
  char scratchText[kTextSize];
  scratchText[0] = '\0';
  const Operation op{machine,
                     code,
                     instruction,
                     result.number != nullptr ? result.number : &scratchNumber,
                     result.text != nullptr ? result.text : scratchText,
                     errorText};
  if (!Dispatch(op)) return 0;
  ++index;
  return 1;
}

}  // namespace pixmuta::vm
