#pragma once
// The constant vocabulary of the language: the OpTable (operators and built-in functions
// with all their overloads) and the KeywordTable of the four control keywords.

#include <cstdint>

namespace pixmuta::lang {

struct OpRow {
  const char* name;      // written form, compared exactly
  const char* argTypes;  // operand type pattern: f s F S N and + (repeat)
  std::int8_t minArgs;   // 0: no lower bound
  std::int8_t maxArgs;   // 0: no upper bound
  char resultType;       // 'f' or 's'
  std::int8_t priority;  // 0 function; 1..9 operator binding level
  std::uint16_t code;    // operation number carried by executable code
};

struct KeywordRow {
  const char* name;
  std::uint16_t code;
};

enum KeywordCode : std::uint16_t {
  kForKeyword = 100,
  kLetKeyword = 150,
  kWhileKeyword = 200,
  kIfKeyword = 300,
};

constexpr int kOpRowCount = 111;  // rows 1..111; row 0 empty, row 112 the terminator

// After the terminator stand the call-only rows, ended by a terminator of their own:
// width(n) and height(n). Their names are those of numeric variables, so no name lookup
// (FindOperator, CheckName) sees them; the tokenizer takes such a name for the function
// only where an opening parenthesis follows it, which no expression could write before.
constexpr int kFirstCallOnlyRow = kOpRowCount + 2;
constexpr int kCallOnlyRowCount = 2;

// Row 0 is empty and never matched; the row after the last has code 0.
extern const OpRow kOpTable[kOpRowCount + 3 + kCallOnlyRowCount];

// Whether row is a row of the table that a token may name: 1..kOpRowCount or a call-only row.
[[nodiscard]] bool IsOpRow(int row);
// The call-only row of that name, or 0.
[[nodiscard]] int FindCallOnlyRow(const char* name);
// Ended by a row whose code is 0.
extern const KeywordRow kKeywordTable[5];

// Number of the first row with that name, or 0 with "オペレータ %s は存在しません".
[[nodiscard]] int FindOperator(const char* text, char* errorText);
// The keyword's code, or 0 with "関数 %s は存在しません".
[[nodiscard]] int FindKeyword(const char* text, char* errorText);
// The first row (from row 1) carrying the code, or nullptr.
const OpRow* FindRowByCode(std::uint16_t code);
// Whether the argTypes pattern matches the actual operand letters.
bool MatchArgTypes(const char* pattern, const char* actual);
// The code of the first row with the name, level and fitting operand letters, or 0.
std::uint16_t SelectOverload(const char* name, const char* letters, int level);
// 'f' or 's' for the code, or 0 with "命令が見つかりません".
char ResultTypeOf(std::uint16_t code, char* errorText);

}  // namespace pixmuta::lang
