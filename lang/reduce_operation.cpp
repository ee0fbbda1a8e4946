// Generating the instruction of one operator or function token and collapsing the
// tokens it covers into the operand that names its result.

#include "lang/code_generation.h"
#include "lang/instruction_emit.h"
#include "lang/op_table.h"
#include "vm/error_text.h"

namespace pixmuta::lang {

namespace {

const OpRow* RowOfToken(const TokenSeq& tokens, int position) {
  const int row = tokens.values[position];
  if (!IsOpRow(row)) return nullptr;
  return &kOpTable[row];
}

// The result operand covers the text of everything it replaces.
void Collapse(TokenSeq& tokens, const OperandList& operands, char type, vm::ValueRef result) {
  int offset = 0;
  int length = 0;
  SpanOfTokens(tokens, operands.first, operands.last, offset, length);
  tokens.starts[operands.first] = offset;
  tokens.ends[operands.first] = offset + length;
  tokens.kinds[operands.first] = type;
  tokens.values[operands.first] = result;
  // Blanking instead of deleting keeps pieceEnd and all later positions valid; the operand scans
  // step over blanks.
  for (int i = operands.first + 1; i <= operands.last; ++i) {
    tokens.kinds[i] = kBlankKind;
    tokens.values[i] = 0;
  }
}

}  // namespace

// Returns 1 both after a reduction and when no overload fits the level, so success alone does not
// mean that the tokens changed.
int ReduceOperation(TokenSeq& tokens, int pieceStart, int pieceEnd, int position, int level,
                    WorkSlotMap& slots, vm::ExecCode& code, char* errorText) {
  OperandList operands;
  if (!CollectOperands(tokens, position, pieceStart, pieceEnd, operands, errorText)) return 0;
  const OpRow* row = RowOfToken(tokens, position);
  if (row == nullptr) {
    vm::SetError(errorText, "プログラムエラ－");
    return 0;
  }
  const std::uint16_t opCode = SelectOverload(row->name, operands.letters, level);
  // At level 1 the "-" of a - b has the letters "ff" and finds no row; it stays in place for a
  // call with level 4.
  if (opCode == 0) return 1;

  const int index = FindFreeInstruction(code, errorText);
  if (index < 0) return 0;
  vm::Instruction& instruction = code.code[index];
  instruction.code = opCode;
  bool ended = false;
  for (int i = 0; i < vm::kOperandCount; ++i) {
    // For an operator StartEmpty sets only two refs and the closing 0, so the remaining operands
    // are written as 0 instead of being copied.
    instruction.operands[i] = ended ? 0 : operands.refs[i];
    if (operands.refs[i] == 0) ended = true;
  }
  const char type = ResultTypeOf(opCode, errorText);
  if (type == 0) return 0;
  const vm::ValueRef result = AllocWorkSlot(type, slots, errorText);
  if (result == 0) return 0;
  instruction.result = result;
  // Collapsing last means that a failure above leaves the tokens as they were.
  Collapse(tokens, operands, type, result);
  return 1;
}

}  // namespace pixmuta::lang
