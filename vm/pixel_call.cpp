// Pixel operations (R, G, B) answered through the caller's PixelReader.

#include "vm/error_text.h"
#include "vm/run_code.h"
#include "vm/value_access.h"

namespace pixmuta::vm {

int CallPixelReader(Machine& machine, const ExecCode& code, int& index, PixelReader& reader,
                    char* errorText) {
  if (index < 0 || index >= kCodeCount) return FailUnsupported(errorText);
  const Instruction& instruction = code.code[index];
  // Numbers are handed over as copies, so the reader cannot change a variable.
  double copies[kOperandCount] = {};
  const void* args[kOperandCount + 1] = {};
  int count = 0;
  for (; count < kOperandCount && instruction.operands[count] != 0; ++count) {
    const ValueRef ref = instruction.operands[count];
    if (IsStringRef(ref)) {
      args[count] = StrValue(machine, ref, code);
    } else {
      copies[count] = NumValue(machine, ref, code);
      args[count] = &copies[count];
    }
  }
  args[count] = nullptr;
  const Slot result = SlotAddress(machine, instruction.result);
  if (result.number == nullptr) return FailUnsupported(errorText);
  if (!reader.Read(instruction.code, args, result.number, errorText)) return 0;
  ++index;
  return 1;
}

}  // namespace pixmuta::vm
