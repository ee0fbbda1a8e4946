#pragma once
// Cutting the parenthesised argument list of a call into its arguments, and finding the
// end of one comma-separated piece of a TokenSeq.

#include "lang/token_seq.h"

namespace pixmuta::lang {

constexpr int kMaxArguments = 10;

// The arguments of one call, their tokens stored one after another in `tokens`
// (together they are never longer than the call they came from).
struct ArgumentList {
  int count = 0;
  int first[kMaxArguments] = {};   // where argument i starts in tokens
  int length[kMaxArguments] = {};  // its number of tokens (possibly 0)
  TokenSeq tokens;
};

// The arguments of the call whose name token is at namePos (its '(' follows it) and the
// position of the closing parenthesis (the sequence's length when there is none).
// 0 with "関数の引数が多すぎます" for an eleventh argument.
[[nodiscard]] int SplitArguments(const TokenSeq& seq, int namePos, ArgumentList& args, int& closing,
                                 char* errorText);

// The position of the ')' that closes a list whose tokens start at from, or the
// sequence's length when there is none.
int FindClosingParenthesis(const TokenSeq& seq, int from);

// Copies argument i into out as a TokenSeq of its own.
void CopyArgument(const ArgumentList& args, int i, TokenSeq& out);

// The position of the last token of the piece that starts at first: the token before
// the first ')', '>' or ',' at depth 0 ('(' and '<' open, ')' and '>' close), or last
// when the scan runs through.
int FindArgumentEnd(const TokenSeq& seq, int first, int last);

// The number of tokens in the sequence.
int TokenCount(const TokenSeq& seq);

}  // namespace pixmuta::lang
