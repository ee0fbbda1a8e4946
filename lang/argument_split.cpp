/*
 * Finds the pieces of a token sequence by counting bracket depth, and copies the arguments of a
 * call into one packed store. SplitArguments finds the closing parenthesis first, then cuts at
 * each comma outside nested brackets; CopyArgument takes one piece out again as a sequence with
 * its own end mark.
 */
#include "lang/argument_split.h"

#include <cstring>

#include "vm/error_text.h"

namespace pixmuta::lang {

int TokenCount(const TokenSeq& seq) {
  int count = 0;
  while (count < kMaxTokens && seq.kinds[count] != '\0') ++count;
  return count;
}

// An empty piece gives first - 1, both when a ',' stands at first and when first is already past
// last.
int FindArgumentEnd(const TokenSeq& seq, int first, int last) {
  int depth = 0;
  for (int i = first; i <= last; ++i) {
    const char kind = seq.kinds[i];
    if (kind == '(' || kind == '<') {
      ++depth;
    } else if (kind == ')' || kind == '>') {
      if (depth == 0) return i - 1;
      --depth;
    } else if (kind == ',' && depth == 0) {
      return i - 1;
    }
  }
  return last;
}

int FindClosingParenthesis(const TokenSeq& seq, int from) {
  const int count = TokenCount(seq);
  int depth = 0;
  for (int i = from; i < count; ++i) {
    if (seq.kinds[i] == '(') {
      ++depth;
    } else if (seq.kinds[i] == ')') {
      if (depth == 0) return i;
      --depth;
    }
  }
  return count;
}

int SplitArguments(const TokenSeq& seq, int namePos, ArgumentList& args, int& closing,
                   char* errorText) {
  // The name and its '(' take two tokens, so the list starts at namePos + 2.
  closing = FindClosingParenthesis(seq, namePos + 2);
  args.count = 0;
  int stored = 0;
  // The bound includes closing so that an empty last argument counts. For "f()" a is 2 and closing
  // is 2: end becomes 1, the length 0, and the call has one empty argument. "f(1,)" gives two, the
  // second empty.
  for (int a = namePos + 2; a <= closing;) {
    const int end = FindArgumentEnd(seq, a, closing - 1);
    if (args.count == kMaxArguments) {
      vm::SetError(errorText, "関数の引数が多すぎます");
      return 0;
    }
    const int length = end >= a ? end - a + 1 : 0;
    args.first[args.count] = stored;
    args.length[args.count] = length;
    std::memcpy(args.tokens.kinds + stored, seq.kinds + a, static_cast<std::size_t>(length));
    std::memcpy(args.tokens.values + stored, seq.values + a,
                static_cast<std::size_t>(length) * sizeof seq.values[0]);
    std::memcpy(args.tokens.starts + stored, seq.starts + a,
                static_cast<std::size_t>(length) * sizeof seq.starts[0]);
    std::memcpy(args.tokens.ends + stored, seq.ends + a,
                static_cast<std::size_t>(length) * sizeof seq.ends[0]);
    stored += length;
    ++args.count;
    // Steps over the comma, or past the closing parenthesis, which ends the loop.
    a = end + 2;
  }
  args.tokens.kinds[stored] = '\0';
  return 1;
}

// Here i must be below args.count. An empty argument gives an empty sequence, since only the NUL
// is written.
void CopyArgument(const ArgumentList& args, int i, TokenSeq& out) {
  const int first = args.first[i];
  const int length = args.length[i];
  std::memcpy(out.kinds, args.tokens.kinds + first, static_cast<std::size_t>(length));
  std::memcpy(out.values, args.tokens.values + first,
              static_cast<std::size_t>(length) * sizeof out.values[0]);
  std::memcpy(out.starts, args.tokens.starts + first,
              static_cast<std::size_t>(length) * sizeof out.starts[0]);
  std::memcpy(out.ends, args.tokens.ends + first,
              static_cast<std::size_t>(length) * sizeof out.ends[0]);
  out.kinds[length] = '\0';
}

}  // namespace pixmuta::lang
