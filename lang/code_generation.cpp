#include "lang/code_generation.h"

#include "lang/op_table.h"
#include "vm/code_end.h"
#include "vm/error_text.h"

namespace pixmuta::lang {

namespace {

// The caller's objects passed through every step together. A negative place.offset means that no
// fault has been located yet.
struct Generator {
  TokenSeq& tokens;
  WorkSlotMap& slots;
  vm::ExecCode& code;
  char* errorText;
  ErrorPlace& place;
};

// Fails naming tokens first..last, unless a deeper step has named a place already.
int FailAt(Generator& gen, int first, int last) {
  if (gen.place.offset < 0) gen.place = PlaceOfTokens(gen.tokens, first, last);
  return 0;
}

// For both kinds the token's value is a row of kOpTable; '@' tokens carry a keyword code instead.
bool IsOperationKind(char kind) { return kind == '*' || kind == '#'; }

// A segment without any of these, such as a lone constant, would generate no instruction and so
// have no value.
bool HasOperation(const TokenSeq& tokens, int first, int last) {
  for (int i = first; i <= last; ++i) {
    const char kind = tokens.kinds[i];
    if (kind == '@' || IsOperationKind(kind)) return true;
  }
  return false;
}

// Inserts the output operator '@' at position, moving the rest one place on.
int InsertOutputOperator(TokenSeq& tokens, int position, char* errorText) {
  const int count = TokenCount(tokens);
  if (count >= kMaxTokens) {
    vm::SetError(errorText, "作業領域が足りません");
    return 0;
  }
  const int row = FindOperator("@", errorText);
  if (row == 0) return 0;
  // Runs from the end downwards so that each token is moved before its place is overwritten. This
  // also overwrites the old NUL, so a new one is written at count + 1.
  for (int i = count; i > position; --i) {
    tokens.kinds[i] = tokens.kinds[i - 1];
    tokens.values[i] = tokens.values[i - 1];
    tokens.starts[i] = tokens.starts[i - 1];
    tokens.ends[i] = tokens.ends[i - 1];
  }
  tokens.kinds[position] = '*';
  tokens.values[position] = static_cast<std::uint16_t>(row);
  // The operator is not in the text, so it gets an empty stretch right after the token before it.
  const int after = position > 0 ? tokens.ends[position - 1] : 0;
  tokens.starts[position] = after;
  tokens.ends[position] = after;
  tokens.kinds[count + 1] = '\0';
  return 1;
}

// Leaves starts and ends alone, so the text span of the blanked tokens can still be taken
// afterwards.
void Blank(TokenSeq& tokens, int first, int last) {
  for (int i = first; i <= last; ++i) {
    tokens.kinds[i] = kBlankKind;
    tokens.values[i] = 0;
  }
}

// Generates every construct of the segment, left to right, and puts an operand naming
// its value in its place.
int GenerateConstructs(Generator& gen, int first, int last) {
  for (int i = first; i <= last; ++i) {
    if (gen.tokens.kinds[i] != '@') continue;
    ArgumentList args;
    int closing = 0;
    const int count = TokenCount(gen.tokens);
    if (!SplitArguments(gen.tokens, i, args, closing, gen.errorText)) {
      const int callEnd = FindClosingParenthesis(gen.tokens, i + 2);
      return FailAt(gen, i, callEnd < count ? callEnd : count - 1);
    }
    // Without a closing parenthesis closing equals count, so the construct is taken to run to the
    // last token.
    const int end = closing < count ? closing : count - 1;
    if (!CompileControlForm(gen.tokens.values[i], args, gen.slots, gen.code, gen.errorText,
                            gen.place)) {
      return FailAt(gen, i, end);
    }
    Blank(gen.tokens, i, end);
    // The construct's value is the result of the last instruction generated so far, so this must
    // come before anything else is emitted.
    vm::ValueRef value = 0;
    if (!vm::FindCodeEnd(gen.code, value, gen.errorText)) return FailAt(gen, i, end);
    int offset = 0;
    int length = 0;
    SpanOfTokens(gen.tokens, i, end, offset, length);
    // The operand keeps the span of the whole construct, so a later error can point at all of its
    // text.
    gen.tokens.kinds[i] = vm::IsStringRef(value) ? 's' : 'f';
    gen.tokens.values[i] = value;
    gen.tokens.starts[i] = offset;
    gen.tokens.ends[i] = offset + length;
    i = end;
  }
  return 1;
}

// Every level of every comma-separated piece of the group first..last.
int ReducePieces(Generator& gen, int first, int last) {
  for (int start = first; start <= last;) {
    const int end = FindArgumentEnd(gen.tokens, start, last);
    // Levels are the outer loop, so every operation of a lower level is reduced before a higher
    // one is tried; within a level the order is left to right.
    for (int level = 0; level < kLevelCount; ++level) {
      for (int m = start; m <= end; ++m) {
        if (!IsOperationKind(gen.tokens.kinds[m])) continue;
        if (!ReduceOperation(gen.tokens, start, end, m, level, gen.slots, gen.code,
                             gen.errorText)) {
          return FailAt(gen, m, m);
        }
      }
    }
    // Skips the comma, which stays in the sequence.
    start = end + 2;
  }
  return 1;
}

int FailOnUnbound(Generator& gen, int first, int last) {
  for (int i = first; i <= last; ++i) {
    if (!IsOperationKind(gen.tokens.kinds[i])) continue;
    const int row = gen.tokens.values[i];
    const char* name = IsOpRow(row) ? kOpTable[row].name : "";
    vm::SetError(gen.errorText, "オペレータ %s が処理できません", name);
    return FailAt(gen, i, i);
  }
  return 1;
}

int FindFirst(const TokenSeq& tokens, char kind, int first, int last) {
  for (int i = first; i <= last; ++i) {
    if (tokens.kinds[i] == kind) return i;
  }
  return -1;
}

int FindLastBefore(const TokenSeq& tokens, char kind, int first, int before) {
  for (int i = before - 1; i >= first; --i) {
    if (tokens.kinds[i] == kind) return i;
  }
  return -1;
}

// Parenthesised groups innermost first (in the order of their closing parentheses),
// the whole segment last.
int GenerateGroups(Generator& gen, int first, int last) {
  for (;;) {
    // The first ')' and the nearest '(' before it enclose no other pair. For "(a+(b))" the closing
    // ones are at 5 and 6: the group 4..4 is done first, then 1..5, then the whole segment.
    const int close = FindFirst(gen.tokens, ')', first, last);
    int open = -1;
    if (close >= 0) {
      // Blanking the pair lets the next round find the next ')', and so ends the loop.
      Blank(gen.tokens, close, close);
      open = FindLastBefore(gen.tokens, '(', first, close);
      if (open >= 0) Blank(gen.tokens, open, open);
    }
    const bool wholeSegment = close < 0 || open < 0;
    const int groupFirst = wholeSegment ? first : open + 1;
    const int groupLast = wholeSegment ? last : close - 1;
    // A function's list keeps its brackets in another form: FindArgumentEnd still counts them as
    // depth, so the commas in "f(1,2)+3" do not split the outer piece, while the search for ')'
    // passes them by.
    if (!wholeSegment && open > 0 && gen.tokens.kinds[open - 1] == '#') {
      gen.tokens.kinds[open] = kCallOpenKind;
      gen.tokens.kinds[close] = kCallCloseKind;
    }
    if (!ReducePieces(gen, groupFirst, groupLast)) return 0;
    if (!FailOnUnbound(gen, groupFirst, groupLast)) return 0;
    if (wholeSegment) return 1;
  }
}

}  // namespace

int GenerateCode(TokenSeq& tokens, WorkSlotMap& slots, vm::ExecCode& code, char* errorText) {
  ErrorPlace place;
  return GenerateCode(tokens, slots, code, errorText, place);
}

int GenerateCode(TokenSeq& tokens, WorkSlotMap& slots, vm::ExecCode& code, char* errorText,
                 ErrorPlace& place) {
  Generator gen{tokens, slots, code, errorText, place};
  // An empty sequence would skip the loop below and generate nothing; the output operator gives it
  // an instruction. This also serves empty arguments of constructs.
  if (TokenCount(tokens) == 0 && !InsertOutputOperator(tokens, 0, errorText)) {
    place = {0, 0};
    return 0;
  }
  // TokenCount is taken anew each round because an inserted operator lengthens the sequence. For
  // "a,b+c" the first segment grows from 0..0 to 0..1, and the next one starts at 3.
  for (int start = 0; start < TokenCount(tokens);) {
    int end = FindArgumentEnd(tokens, start, TokenCount(tokens) - 1);
    if (!HasOperation(tokens, start, end)) {
      if (!InsertOutputOperator(tokens, end + 1, errorText)) return FailAt(gen, start, end);
      ++end;
    }
    if (!GenerateConstructs(gen, start, end)) return 0;
    if (!GenerateGroups(gen, start, end)) return 0;
    start = end + 2;
  }
  return 1;
}

}  // namespace pixmuta::lang
