#include "lang/macro_expansion.h"

#include "lang/argument_split.h"
#include "lang/names.h"
#include "lang/token_splice.h"
#include "lang/tokenizer.h"
#include "vm/error_text.h"

namespace pixmuta::lang {

namespace {

// The position of the first macro token followed by a complete argument list, or -1;
// anyLeft tells whether a macro token was seen at all.
int FindExpandableCall(const TokenSeq& seq, bool& anyLeft) {
  const int count = TokenCount(seq);
  anyLeft = false;
  for (int i = 0; i < count; ++i) {
    if (seq.kinds[i] != kMacroClass) continue;
    anyLeft = true;
    if (seq.kinds[i + 1] == '(' && FindClosingParenthesis(seq, i + 2) < count) return i;
  }
  return -1;
}

// Puts the arguments in place of the $ references of body, left to right.
int SubstituteArguments(TokenSeq& body, const ArgumentList& args, char* errorText) {
  TokenSeq argument;
  for (int k = 0; k < TokenCount(body);) {
    if (body.kinds[k] != '$') {
      ++k;
      continue;
    }
    const int number = body.values[k];
    if (number >= args.count) {
      vm::SetError(errorText, "マクロ関数の引数の数が異なります");
      return 0;
    }
    CopyArgument(args, number, argument);
    if (!SpliceTokens(body, k, k, argument, errorText)) return 0;
    k += args.length[number];
  }
  return 1;
}

int ExpandCall(const vm::Machine& machine, TokenSeq& tokens, int position, vm::ExecCode& code,
               char* errorText) {
  const int index = tokens.values[position];
  if (index <= 0 || index >= vm::kMacroCount || machine.macros[index].name[0] == '\0') {
    vm::SetError(errorText, "マクロ関数が完全に展開できませんでした");
    return 0;
  }
  const vm::Macro& macro = machine.macros[index];
  TokenSeq body;
  if (!Tokenize(machine, macro.body, body, code, errorText)) return 0;
  ArgumentList args;
  int closing = 0;
  if (!SplitArguments(tokens, position, args, closing, errorText)) return 0;
  if (args.count != macro.argCount) {
    vm::SetError(errorText, "マクロ関数の引数の数が異なります");
    return 0;
  }
  if (!SubstituteArguments(body, args, errorText)) return 0;
  return SpliceTokens(tokens, position, closing, body, errorText);
}

}  // namespace

int ExpandMacros(const vm::Machine& machine, TokenSeq& tokens, vm::ExecCode& code,
                 char* errorText) {
  for (;;) {
    bool anyLeft = false;
    const int position = FindExpandableCall(tokens, anyLeft);
    if (position < 0) {
      if (!anyLeft) return 1;
      vm::SetError(errorText, "マクロ関数が完全に展開できませんでした");
      return 0;
    }
    if (!ExpandCall(machine, tokens, position, code, errorText)) return 0;
  }
}

}  // namespace pixmuta::lang
