/*
 * Fills the code array from the front, taking the first entry with code 0 as the end.
 * FindFreeInstruction only looks; an entry is taken once EmitInstruction writes a nonzero code.
 */
#include "lang/instruction_emit.h"

#include "lang/op_table.h"
#include "vm/error_text.h"

namespace pixmuta::lang {

namespace {

// Even a full array thus keeps an empty entry after its last instruction.
constexpr int kLastUsableInstruction = vm::kCodeCount - 2;  // index 100 stays empty

}  // namespace

int FindFreeInstruction(const vm::ExecCode& code, char* errorText) {
  for (int i = 0; i <= kLastUsableInstruction; ++i) {
    if (code.code[i].code == 0) return i;
  }
  vm::SetError(errorText, "実行コード領域が足りません");
  return -1;
}

int EmitInstruction(std::uint16_t opCode, vm::ValueRef op0, vm::ValueRef op1, vm::ValueRef op2,
                    WorkSlotMap& slots, vm::ExecCode& code, char* errorText) {
  const int index = FindFreeInstruction(code, errorText);
  if (index < 0) return 0;
  vm::Instruction& instruction = code.code[index];
  instruction.code = opCode;
  instruction.operands[0] = op0;
  instruction.operands[1] = op1;
  instruction.operands[2] = op2;
  instruction.operands[3] = 0;
  instruction.result = 0;
  // Control instructions produce no value, so they leave before a work slot is spent on them.
  if ((opCode & vm::kControlBit) != 0) return 1;
  const char type = ResultTypeOf(opCode, errorText);
  // Type 0 and slot 0 both mean failure.
  if (type == 0) return 0;
  const vm::ValueRef slot = AllocWorkSlot(type, slots, errorText);
  if (slot == 0) return 0;
  instruction.result = slot;
  return 1;
}

}  // namespace pixmuta::lang
