#pragma once
// TokenSeq: up to 300 tokens, a NUL-terminated string of kind characters with a parallel
// array of 16-bit values, and where in the compiled text each token came from.

#include <cstdint>

namespace pixmuta::lang {

constexpr int kMaxTokens = 300;

struct TokenSeq {
  char kinds[kMaxTokens + 1] = {};
  std::uint16_t values[kMaxTokens] = {};
  // The token's bytes in the compiled text: its first and one past its last. A token that
  // a macro call put in place covers the whole call; one the compiler added covers nothing.
  int starts[kMaxTokens] = {};
  int ends[kMaxTokens] = {};
};

// Where in the text a compile stopped: the byte offset of the part the message names and
// its length in bytes (0 where it names a point, such as the end of the text).
struct ErrorPlace {
  int offset = -1;
  int length = 0;
};

// Tokens first..last of a sequence, -1 when there are none.
struct TokenPlace {
  int first = -1;
  int last = -1;
};

// The bytes a stretch of tokens covers, from the first one's start to the last one's end.
// Tokens that cover nothing count only when all of them do.
inline void SpanOfTokens(const TokenSeq& seq, int first, int last, int& offset, int& length) {
  offset = seq.starts[first];
  int end = seq.ends[first];
  bool covered = false;
  for (int i = first; i <= last; ++i) {
    if (seq.ends[i] <= seq.starts[i]) continue;
    if (!covered || seq.starts[i] < offset) offset = seq.starts[i];
    if (!covered || seq.ends[i] > end) end = seq.ends[i];
    covered = true;
  }
  length = end > offset ? end - offset : 0;
}

inline ErrorPlace PlaceOfTokens(const TokenSeq& seq, int first, int last) {
  ErrorPlace place;
  SpanOfTokens(seq, first, last, place.offset, place.length);
  return place;
}

// A value token: a numeric or string constant, variable or intermediate result.
constexpr bool IsOperandKind(char kind) {
  return kind == 'f' || kind == 's' || kind == 'F' || kind == 'S';
}

}  // namespace pixmuta::lang
