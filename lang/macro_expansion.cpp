#include "lang/macro_expansion.h"

#include "lang/argument_split.h"
#include "lang/names.h"
#include "lang/token_splice.h"
#include "lang/tokenizer.h"
#include "vm/error_text.h"

namespace pixmuta::lang {

namespace {

// The position of the first macro token followed by a complete argument list, or -1;
// firstLeft is the position of the first macro token seen at all, or -1.
int FindExpandableCall(const TokenSeq& seq, int& firstLeft) {
  const int count = TokenCount(seq);
  firstLeft = -1;
  for (int i = 0; i < count; ++i) {
    if (seq.kinds[i] != kMacroClass) continue;
    if (firstLeft < 0) firstLeft = i;
    // A result of count or more means the list never closes; such a call is passed over, and a
    // later one may still be expanded.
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
    // The token for $n carries n - 1, so $2 has the value 1 and needs at least two arguments.
    if (number >= args.count) {
      vm::SetError(errorText, "マクロ関数の引数の数が異なります");
      return 0;
    }
    CopyArgument(args, number, argument);
    if (!SpliceTokens(body, k, k, argument, errorText)) return 0;
    // Skipping what was just inserted keeps a $ inside an argument from being replaced again. A
    // three-token argument put at 2 resumes the scan at 5; an empty one leaves k on the token that
    // moved up.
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
  // The body's own tokens stand for the whole call; the arguments keep their places.
  const int callEnd = tokens.ends[closing < TokenCount(tokens) ? closing : position];
  // This has to run before SubstituteArguments, or it would overwrite the arguments' own places
  // too.
  for (int k = 0; k < TokenCount(body); ++k) {
    body.starts[k] = tokens.starts[position];
    body.ends[k] = callEnd;
  }
  // DefineMacro stores the highest $n, and 1 for a body without any, so a body using only $3 still
  // takes three arguments.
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
  TokenPlace place;
  return ExpandMacros(machine, tokens, code, errorText, place);
}

int ExpandMacros(const vm::Machine& machine, TokenSeq& tokens, vm::ExecCode& code, char* errorText,
                 TokenPlace& place) {
  for (int expanded = 0;; ++expanded) {
    int firstLeft = -1;
    const int position = FindExpandableCall(tokens, firstLeft);
    if (position < 0) {
      if (firstLeft < 0) return 1;
      place = {firstLeft, firstLeft};
      vm::SetError(errorText, "マクロ関数が完全に展開できませんでした");
      return 0;
    }
    const int closing = FindClosingParenthesis(tokens, position + 2);
    place = {position, closing};
    if (expanded == kMaxMacroExpansions) {
      vm::SetError(errorText, "マクロ関数の展開回数が多すぎます");
      return 0;
    }
    if (!ExpandCall(machine, tokens, position, code, errorText)) return 0;
    place = {};
  }
}

}  // namespace pixmuta::lang
