#pragma once
// Code generation: reduces a checked, macro-free TokenSeq in place into instructions of
// an ExecCode. Groups are done innermost first, then ten binding levels left to right;
// each generated operation collapses into one operand token naming its result slot.

#include <cstdint>

#include "lang/argument_split.h"
#include "lang/token_seq.h"
#include "lang/work_slots.h"
#include "vm/exec_code.h"

namespace pixmuta::lang {

// Token kinds that appear only while generating.
constexpr char kBlankKind = ' ';      // a consumed token, value 0
constexpr char kCallOpenKind = '<';   // the '(' of a processed function argument list
constexpr char kCallCloseKind = '>';  // its ')'

constexpr int kMaxCollected = 6;  // operand positions of one reduction
constexpr int kLevelCount = 10;   // binding levels 0 (functions) to 9

// The operands of one reduction: type letters (N for an empty position) ended by a NUL,
// the parallel ValueRefs (NoOperand for an empty position) ended by 0, and the stretch
// of tokens the operation covers.
struct OperandList {
  char letters[kMaxCollected + 1] = {};
  vm::ValueRef refs[kMaxCollected + 1] = {};
  int first = 0;
  int last = 0;
};

[[nodiscard]] int GenerateCode(TokenSeq& tokens, WorkSlotMap& slots, vm::ExecCode& code,
                               char* errorText);
// The same; on failure place holds the bytes of the text at fault.
[[nodiscard]] int GenerateCode(TokenSeq& tokens, WorkSlotMap& slots, vm::ExecCode& code,
                               char* errorText, ErrorPlace& place);

// One for, let, if or while construct with its arguments; any other keyword code
// generates nothing. A failure inside an argument sets place; others leave it as it was.
[[nodiscard]] int CompileControlForm(std::uint16_t keyword, const ArgumentList& args,
                                     WorkSlotMap& slots, vm::ExecCode& code, char* errorText,
                                     ErrorPlace& place);

// Generates the operator or function token at position if a row of this level fits its
// operands; otherwise changes nothing and still gives 1.
[[nodiscard]] int ReduceOperation(TokenSeq& tokens, int pieceStart, int pieceEnd, int position,
                                  int level, WorkSlotMap& slots, vm::ExecCode& code,
                                  char* errorText);

[[nodiscard]] int CollectOperands(const TokenSeq& tokens, int position, int pieceStart,
                                  int pieceEnd, OperandList& operands, char* errorText);

}  // namespace pixmuta::lang
