#pragma once
// TokenSeq: up to 300 tokens, a NUL-terminated string of kind characters with a parallel
// array of 16-bit values.

#include <cstdint>

namespace pixmuta::lang {

constexpr int kMaxTokens = 300;

struct TokenSeq {
  char kinds[kMaxTokens + 1] = {};
  std::uint16_t values[kMaxTokens] = {};
};

// A value token: a numeric or string constant, variable or intermediate result.
constexpr bool IsOperandKind(char kind) {
  return kind == 'f' || kind == 's' || kind == 'F' || kind == 'S';
}

}  // namespace pixmuta::lang
