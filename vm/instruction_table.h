#pragma once
// What the system knows about each operation code, in one row per code: the name the code
// listing prints, the result type the compiler gives it, and what the prepared executor
// and the independence analysis of a filter may assume about it. Read when code is
// compiled, prepared, listed or analysed; the interpreter's dispatch does not consult it.

#include <cstdint>

#include "vm/op_codes.h"
#include "vm/prepared_code.h"

namespace pixmuta::vm {

enum InstructionTrait : std::uint8_t {
  // Its effect depends on its operands alone: no random numbers, no value stacks, no
  // definitions, no clock.
  kOperandsOnly = 1 << 0,
  // A pixel read, answered by the PixelReader from its numeric operands.
  kReadsPixels = 1 << 1,
  // It succeeds whenever its result, and the variable it assigns, is storage of the right
  // type; without this trait it may also fail on its values or the machine's state.
  kFailsOnStorageOnly = 1 << 2,
  // It reads the operand it stores into before storing.
  kReadsWritten = 1 << 3,
};

struct InstructionRow {
  OpCode code;
  const char* text;     // the first operator-table row's name, as the listing prints it
  char resultType;      // 'f' or 's'
  std::uint8_t traits;  // InstructionTrait bits
  // The prepared handler when its operands and result are numeric storage, or kInstruction.
  StepKind fastKind;
  std::int8_t writtenOperand;  // the operand position it stores into, or -1

  bool Has(InstructionTrait trait) const { return (traits & trait) != 0; }
};

// Ended by a row whose code is 0.
extern const InstructionRow kInstructionTable[];

// The row of the code, or nullptr for 0, control codes and numbers no operation carries.
const InstructionRow* FindInstruction(std::uint16_t code);

}  // namespace pixmuta::vm
