// The control instructions #init, #if and #goto.

#include <cmath>

#include "vm/error_text.h"
#include "vm/run_code.h"
#include "vm/value_access.h"

namespace pixmuta::vm {

namespace {

// A jump may land on any instruction of the array, never outside it.
int JumpTo(std::uint16_t target, int& index, char* errorText) {
  // The target is unsigned, so the upper bound is enough: 0 to 100 pass. The index is left alone
  // on refusal.
  if (target >= kCodeCount) return FailUnsupported(errorText);
  index = target;
  return 1;
}

// A number is true unless it is 0 or NaN; a text is true when it has at least one byte, and a null
// text counts as false.
bool IsTrue(const Machine& machine, ValueRef ref, const ExecCode& code) {
  if (IsNumericRef(ref)) {
    const double value = NumValue(machine, ref, code);
    return !std::isnan(value) && value != 0.0;
  }
  const char* text = StrValue(machine, ref, code);
  return text != nullptr && text[0] != '\0';
}

// The kind of the ref and the address found must agree: a numeric slot becomes 0.0, a string slot
// an empty text, and anything else is refused.
int ClearSlot(Machine& machine, ValueRef ref, char* errorText) {
  const Slot slot = SlotAddress(machine, ref);
  if (IsNumericRef(ref) && slot.number != nullptr) {
    *slot.number = 0.0;
  } else if (IsStringRef(ref) && slot.text != nullptr) {
    slot.text[0] = '\0';
  } else {
    return FailUnsupported(errorText);
  }
  return 1;
}

}  // namespace

// On success index names the next instruction to run; on failure it still names this one.
int ControlStep(Machine& machine, const ExecCode& code, int& index, char* errorText) {
  if (index < 0 || index >= kCodeCount) return FailUnsupported(errorText);
  const Instruction& instruction = code.code[index];
  switch (instruction.code) {
    case kInitCode:
      if (!ClearSlot(machine, instruction.operands[0], errorText)) return 0;
      ++index;
      return 1;
    case kIfCode: {
      const bool taken = IsTrue(machine, instruction.operands[0], code);
      // Only the chosen target is checked, so an out-of-range index in the other branch goes
      // unnoticed in this step.
      return JumpTo(taken ? instruction.operands[1] : instruction.operands[2], index, errorText);
    }
    case kGotoCode: return JumpTo(instruction.operands[0], index, errorText);
    default: return FailUnsupported(errorText);
  }
}

}  // namespace pixmuta::vm
