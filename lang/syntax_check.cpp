// The structural check of a token kind string: which kind may follow which, and the
// balance of the parentheses.

#include "lang/compiler.h"
#include "lang/token_seq.h"
#include "vm/error_text.h"

namespace pixmuta::lang {

namespace {

// A value, a function name or '(' may not follow a value or a ')'.
bool StartsOperand(char kind) { return IsOperandKind(kind) || kind == '#' || kind == '('; }

int Fail(char* errorText, const char* message) {
  vm::SetError(errorText, "%s", message);
  return 0;
}

// The last '(' that no ')' after it closes.
int OpenerLeftOpen(const char* kinds, int count) {
  int closers = 0;
  for (int i = count - 1; i >= 0; --i) {
    if (kinds[i] == ')') ++closers;
    if (kinds[i] == '(') {
      if (closers == 0) return i;
      --closers;
    }
  }
  return 0;
}

}  // namespace

int CheckSyntax(const char* kinds, char* errorText) {
  TokenPlace place;
  return CheckSyntax(kinds, errorText, place);
}

int CheckSyntax(const char* kinds, char* errorText, TokenPlace& place) {
  int depth = 0;
  int count = 0;
  for (int i = 0; kinds[i] != '\0'; ++i) {
    const char kind = kinds[i];
    const char next = kinds[i + 1];
    place = {i, next != '\0' ? i + 1 : i};
    count = i + 1;
    if (IsOperandKind(kind)) {
      if (StartsOperand(next)) return Fail(errorText, "変数や値の後ろが不正です");
    } else if (kind == '*') {
      // an operator may stand anywhere
    } else if (kind == '@' || kind == '#' || kind == '\\') {
      if (next != '(') return Fail(errorText, "関数の後ろが不正です");
    } else if (kind == '(') {
      ++depth;
    } else if (kind == ')') {
      --depth;
      if (StartsOperand(next)) return Fail(errorText, " ) の後ろが不正です");
    } else if (kind == ',') {
      place = {i, i};
      if (i == 0 || next == '\0') return Fail(errorText, ",の位置が不正です");
    } else {
      place = {i, i};
      return Fail(errorText, "生成過程コードに不正な文字が入っています");
    }
    if (depth < 0) {
      place = {i, i};
      return Fail(errorText, "()の位置が不正です");
    }
  }
  if (depth != 0) {
    // The innermost '(' left open: the one that no ')' closes last.
    place = {OpenerLeftOpen(kinds, count), count - 1};
    return Fail(errorText, "()が合いません");
  }
  place = {};
  return 1;
}

}  // namespace pixmuta::lang
