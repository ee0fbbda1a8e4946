// String operators and functions. Lengths, positions and searches count bytes.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vm/builtins.h"
#include "vm/checked_arith.h"
#include "vm/error_text.h"
#include "vm/integer_conversion.h"
#include "vm/string_arith.h"
#include "vm/text_copy.h"
#include "vm/token_text.h"

namespace pixmuta::vm {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The length of the longest beginning of text that reads as a decimal number: sign,
// digits, point, digits, and an exponent when digits follow it.
std::size_t DecimalPrefixLength(const char* text) {
  std::size_t i = 0;
  if (text[i] == '+' || text[i] == '-') ++i;
  std::size_t digits = 0;
  while (IsDigit(text[i])) ++i, ++digits;
  if (text[i] == '.') {
    ++i;
    while (IsDigit(text[i])) ++i, ++digits;
  }
  // A lone sign or point has no digits and is not a number.
  if (digits == 0) return 0;
  if (text[i] == 'e' || text[i] == 'E') {
    // j looks ahead and i follows only when exponent digits exist, so "2e+5" gives 4 but "2e+"
    // gives 1.
    std::size_t j = i + 1;
    if (text[j] == '+' || text[j] == '-') ++j;
    if (IsDigit(text[j])) {
      while (IsDigit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

// "%.20lf" of x into a text field, or 0 with the overflow message when it passes 200 bytes.
int FormatFixed(double x, char* text, char* errorText) {
  char buffer[kTextSize];
  // snprintf returns the full length needed even when the buffer cuts the text. 1e200 needs 201
  // digits, a point and 20 decimals, 222 bytes, so it fails before text is touched.
  const int length = std::snprintf(buffer, sizeof buffer, "%.20lf", x);
  if (length < 0 || length > kMaxText) {
    SetError(errorText, "文字列オーバーフロー");
    return 0;
  }
  std::memcpy(text, buffer, static_cast<std::size_t>(length) + 1);
  return 1;
}

}  // namespace

int StringArithOp(const Operation& op, char operation) {
  return StringArith(operation, op.Str(0), op.Str(1), op.text, op.errorText);
}

// The variable is both left operand and destination, which StringArith allows by copying its
// operands. A failure leaves the variable unchanged.
int StringArithAssign(const Operation& op, char operation) {
  char* v = op.Var(0).text;
  if (v == nullptr) return FailUnsupported(op.errorText);
  if (!StringArith(operation, v, op.Str(1), v, op.errorText)) return 0;
  CopyText(op.text, v);
  return 1;
}

int StringAssign(const Operation& op) {
  char* v = op.Var(0).text;
  if (v == nullptr) return FailUnsupported(op.errorText);
  CopyText(v, op.Str(1));
  CopyText(op.text, v);
  return 1;
}

// strcmp promises only the sign of its result, so it is reduced to -1, 0 or 1.
int Strcmp(const Operation& op) {
  const int order = std::strcmp(op.Str(0), op.Str(1));
  return op.SetNumber(order < 0 ? -1.0 : order > 0 ? 1.0 : 0.0);
}

int Strlen(const Operation& op) {
  return op.SetNumber(static_cast<double>(std::strlen(op.Str(0))));
}

// Positions start at 0: "cd" in "abcd" gives 2, an empty search text gives 0, and no match gives
// -1.
int Strstr(const Operation& op) {
  const char* s = op.Str(0);
  const char* found = std::strstr(s, op.Str(1));
  return op.SetNumber(found != nullptr ? static_cast<double>(found - s) : -1.0);
}

int ChangeCase(const Operation& op, bool upper) {
  CopyText(op.text, op.Str(0));
  const char from = upper ? 'a' : 'A';
  const char to = upper ? 'A' : 'a';
  for (char* p = op.text; *p != '\0'; ++p) {
    if (*p >= from && *p <= from + 25) *p = static_cast<char>(*p - from + to);
  }
  return 1;
}

// Swaps bytes from both ends towards the middle; with an odd length the middle byte stays in
// place.
int Strrev(const Operation& op) {
  CopyText(op.text, op.Str(0));
  const std::size_t length = std::strlen(op.text);
  for (std::size_t i = 0; i < length / 2; ++i) {
    const char c = op.text[i];
    op.text[i] = op.text[length - 1 - i];
    op.text[length - 1 - i] = c;
  }
  return 1;
}

int Atof(const Operation& op) {
  const char* s = op.Str(0);
  while (IsBlank(*s)) ++s;
  char number[kTextSize];
  const std::size_t length = DecimalPrefixLength(s);
  if (length == 0) return op.SetNumber(0.0);
  std::memcpy(number, s, length);
  number[length] = '\0';
  const double value = std::strtod(number, nullptr);
  if (std::fabs(value) > kRangeLimit) {
    SetError(op.errorText, "%s", "オーバーフロー");
    return 0;
  }
  return op.SetNumber(value);
}

int Fcvt(const Operation& op) { return FormatFixed(op.Num(0), op.text, op.errorText); }

int FcvtDigits(const Operation& op) {
  char text[kTextSize];
  if (!FormatFixed(op.Num(0), text, op.errorText)) return 0;
  const double digits = op.Num(1);
  const std::int32_t n = ToInt32(digits);
  // The range test on n sees only the converted value, so the original double is checked as well.
  if (!FitsInt64(digits) || n < 0 || n > 20) {
    SetError(op.errorText, "fcvtの第２引数が不正です");
    return 0;
  }
  // Digits are cut off, not rounded: 2.75 with n 1 becomes "2.7". With n 0 the point goes too, and
  // with n 20 the cut lands on the existing terminator.
  if (char* point = std::strchr(text, '.')) point[n == 0 ? 0 : n + 1] = '\0';
  CopyText(op.text, text);
  return 1;
}

int Getstr(const Operation& op) {
  const char* s = op.Str(0);
  const double first = op.Num(1);
  const double last = op.Num(2);
  const std::int32_t a = ToInt32(first);
  const std::int32_t b = ToInt32(last);
  const auto length = static_cast<std::int32_t>(std::strlen(s));
  // Both positions are zero-based and must lie inside the text, and a may equal b. An empty text
  // has no valid position, so it fails.
  if (!FitsInt64(first) || !FitsInt64(last) || a < 0 || a >= length || b < 0 || b >= length ||
      a > b) {
    SetError(op.errorText, "getstrの第２、３引数が不正です");
    return 0;
  }
  return CopyTokenText(s, a, b, op.text, op.errorText);
}

}  // namespace pixmuta::vm
