// Gathering the operands of an operator or function token for one reduction.

#include "lang/code_generation.h"
#include "vm/error_text.h"

namespace pixmuta::lang {

namespace {

// Letters and refs run in parallel and both end with a zero at index count, so they need count + 1
// places. A place nobody fills stays N with NoOperand, which is how a prefix minus ends up as
// "Nf".
void StartEmpty(OperandList& operands, int count) {
  for (int i = 0; i < count; ++i) {
    operands.letters[i] = 'N';
    operands.refs[i] = vm::NoOperand;
  }
  operands.letters[count] = '\0';
  operands.refs[count] = 0;
}

// The nearest operand on the left and every operand on the right up to the next
// non-operand; blanks are skipped.
void CollectOperatorOperands(const TokenSeq& tokens, int position, int pieceStart, int pieceEnd,
                             OperandList& operands) {
  StartEmpty(operands, 2);
  operands.first = position;
  operands.last = position;
  for (int i = position - 1; i >= pieceStart; --i) {
    const char kind = tokens.kinds[i];
    if (kind == kBlankKind) continue;
    if (IsOperandKind(kind)) {
      operands.letters[0] = kind;
      operands.refs[0] = tokens.values[i];
      operands.first = i;
    } else {
      // Starting right after the stopping token takes the blanks in between into the range that is
      // collapsed later.
      operands.first = i + 1;
    }
    break;
  }
  for (int i = position + 1; i <= pieceEnd; ++i) {
    const char kind = tokens.kinds[i];
    if (kind == kBlankKind) continue;
    if (!IsOperandKind(kind)) {
      operands.last = i - 1;
      break;
    }
    operands.letters[1] = kind;
    operands.refs[1] = tokens.values[i];
    operands.last = i;
  }
}

int ProgramError(char* errorText) {
  vm::SetError(errorText, "プログラムエラ－");
  return 0;
}

// The arguments between the '<' after the function token and the first '>'.
int CollectCallOperands(const TokenSeq& tokens, int position, int pieceEnd, OperandList& operands,
                        char* errorText) {
  StartEmpty(operands, kMaxCollected);
  operands.first = position;
  // The bound is tested first so that a function token at the end of the piece does not read past
  // it.
  if (position + 1 > pieceEnd || tokens.kinds[position + 1] != kCallOpenKind) {
    return ProgramError(errorText);
  }
  int argument = 0;
  for (int i = position + 2; i <= pieceEnd; ++i) {
    const char kind = tokens.kinds[i];
    if (kind == kCallCloseKind) {
      operands.last = i;
      // argument counts the commas passed, so two arguments leave it at 1 and the terminator goes
      // to index 2. With no arguments the letters are "N".
      operands.letters[argument + 1] = '\0';
      operands.refs[argument + 1] = 0;
      return 1;
    }
    if (kind == ',') {
      // Stopping here keeps argument + 1 within kMaxCollected, the last index StartEmpty wrote.
      if (++argument == kMaxCollected) {
        vm::SetError(errorText, "引数が多すぎます");
        return 0;
      }
    } else if (IsOperandKind(kind)) {
      operands.letters[argument] = kind;
      operands.refs[argument] = tokens.values[i];
    }
  }
  // The piece ended before the call's closing token was met.
  return ProgramError(errorText);
}

}  // namespace

// Operator tokens have the kind '*' and may look both ways within the piece; function tokens have
// '#' and look only to the right.
int CollectOperands(const TokenSeq& tokens, int position, int pieceStart, int pieceEnd,
                    OperandList& operands, char* errorText) {
  const char kind = tokens.kinds[position];
  if (kind == '*') {
    CollectOperatorOperands(tokens, position, pieceStart, pieceEnd, operands);
    return 1;
  }
  if (kind == '#') return CollectCallOperands(tokens, position, pieceEnd, operands, errorText);
  return ProgramError(errorText);
}

}  // namespace pixmuta::lang
