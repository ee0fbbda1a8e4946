#include "lang/tokenizer.h"

#include <cstdlib>
#include <cstring>

#include "lang/names.h"
#include "lang/op_table.h"
#include "vm/error_text.h"
#include "vm/token_text.h"

namespace pixmuta::lang {
namespace {

using vm::CopyTokenText;

// Bytes are classified by ASCII alone: 0x80 and above are no digits.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The highest number allowed after '$'. Numbers are stored from 0, so $1 to $10 become 0 to 9.
constexpr int kMaxArgumentNumber = 10;

// Appends one token; fails once the sequence would pass its capacity.
class TokenWriter {
 public:
  explicit TokenWriter(TokenSeq& tokens) : tokens_(tokens) {}

  // start..end are the token's bytes in the text.
  int Append(char kind, std::uint16_t value, int start, int end, char* errorText) {
    // Tested before the four writes, so a full sequence is left as it was.
    if (count_ >= kMaxTokens) {
      vm::SetError(errorText, "作業領域が足りません");
      return 0;
    }
    tokens_.kinds[count_] = kind;
    tokens_.values[count_] = value;
    tokens_.starts[count_] = start;
    tokens_.ends[count_] = end;
    ++count_;
    return 1;
  }

  // Append writes no terminator, so this has to follow the last token.
  void Finish() { tokens_.kinds[count_] = '\0'; }

 private:
  TokenSeq& tokens_;
  int count_ = 0;
};

// Each scanner reads one token starting at text[pos], appends it and moves pos past it.
// They give 1, or 0 with one message; extent is set to one past the token's last byte as
// soon as that is known.

int ScanNumber(const char* text, int& pos, int& extent, TokenWriter& out, vm::ExecCode& code,
               char* errorText) {
  int end = pos;
  int points = 0;
  // Points are taken along with the digits however many there are, so 1.2.3 is refused as one
  // number of five bytes instead of being split. A sign or an exponent is not part of the number.
  while (IsDigit(text[end]) || text[end] == '.') {
    if (text[end] == '.') ++points;
    ++end;
  }
  extent = end;
  char buffer[kTokenTextSize];
  if (!CopyTokenText(text, pos, end - 1, buffer, errorText)) return 0;
  if (points > 1) {
    vm::SetError(errorText, "数字列 %s に複数の小数点があります", buffer);
    return 0;
  }
  const vm::ValueRef ref = InternNumConst(code, std::strtod(buffer, nullptr), errorText);
  if (ref == 0) return 0;
  const int start = pos;
  // pos moves on before Append can fail, which is why Tokenize keeps its own copy of the start.
  pos = end;
  return out.Append('f', ref, start, end, errorText);
}

// The call-only row of name when an opening parenthesis follows it (after spaces), else 0.
int CallOnlyRowBefore(const char* text, int end, const char* name) {
  const int row = FindCallOnlyRow(name);
  if (row == 0) return 0;
  while (text[end] == ' ') ++end;
  return text[end] == '(' ? row : 0;
}

int ScanName(const vm::Machine& machine, const char* text, int& pos, int& extent, TokenWriter& out,
             char* errorText) {
  int end = pos;
  while (IsNameChar(text[end])) ++end;
  extent = end;
  char name[kTokenTextSize];
  if (!CopyTokenText(text, pos, end - 1, name, errorText)) return 0;
  if (const int row = CallOnlyRowBefore(text, end, name)) {
    const int start = pos;
    pos = end;
    return out.Append(kFunctionClass, static_cast<std::uint16_t>(row), start, end, errorText);
  }
  const char nameClass = CheckName(machine, name, errorText);
  int value = 0;
  switch (nameClass) {
    case 0: return 0;
    case kKeywordClass: value = FindKeyword(name, errorText); break;
    case kOperatorClass:
    case kFunctionClass: value = FindOperator(name, errorText); break;
    case kMacroClass: value = FindMacro(machine, name, errorText); break;
    case kNumVarClass: value = FindNumVar(machine, name, errorText); break;
    case kStrVarClass: value = FindStrVar(machine, name, errorText); break;
    default: vm::SetError(errorText, "名前 %s が存在しません", name); return 0;
  }
  if (value == 0) return 0;
  const int start = pos;
  pos = end;
  return out.Append(nameClass, static_cast<std::uint16_t>(value), start, end, errorText);
}

// The longest prefix of the operator run that names an operator.
int ScanOperator(const char* text, int& pos, int& extent, TokenWriter& out, char* errorText) {
  int end = pos;
  while (IsOperatorChar(text[end])) ++end;
  extent = end;
  char run[kTokenTextSize];
  if (!CopyTokenText(text, pos, end - 1, run, errorText)) return 0;
  // Misses are expected while the run is being shortened. Their messages go to this scratch
  // buffer, and errorText is written only when no prefix fits.
  char lookupError[vm::kErrorTextSize];
  for (int length = end - pos; length > 0; --length) {
    // Cuts the run from the right. If the table has "<=" and "-" but not "<=-", the text a<=-1
    // gives "<=" here, and Tokenize comes back for the "-".
    run[length] = '\0';
    const int row = FindOperator(run, lookupError);
    if (row != 0) {
      const int start = pos;
      pos += length;
      return out.Append('*', static_cast<std::uint16_t>(row), start, pos, errorText);
    }
  }
  vm::SetError(errorText, "処理不可能な演算子が含まれています");
  return 0;
}

// The literal's text is first..last, inside its delimiters.
int InternLiteral(const char* text, int first, int last, TokenWriter& out, vm::ExecCode& code,
                  char* errorText) {
  char buffer[kTokenTextSize];
  if (!CopyTokenText(text, first, last, buffer, errorText)) return 0;
  const vm::ValueRef ref = InternStrConst(code, buffer, errorText);
  if (ref == 0) return 0;
  // Widens the range over both delimiters: for "ab" at byte 0, first is 1 and last is 2, so the
  // token covers bytes 0 up to but not including 4.
  return out.Append('s', ref, first - 1, last + 2, errorText);
}

int ScanQuoted(const char* text, int& pos, int& extent, TokenWriter& out, vm::ExecCode& code,
               char* errorText) {
  // There is no escape: the next double quote closes the literal.
  int close = pos + 1;
  while (text[close] != '\0' && text[close] != '"') ++close;
  extent = text[close] == '"' ? close + 1 : close;
  if (text[close] != '"') {
    vm::SetError(errorText, "\"が足りません");
    return 0;
  }
  if (!InternLiteral(text, pos + 1, close - 1, out, code, errorText)) return 0;
  pos = close + 1;
  return 1;
}

int ScanBracketed(const char* text, int& pos, int& extent, TokenWriter& out, vm::ExecCode& code,
                  char* errorText) {
  int close = pos + 1;
  int depth = 1;
  for (; text[close] != '\0'; ++close) {
    if (text[close] == '[') ++depth;
    // The break skips ++close, so close stays on the matching bracket. Inner pairs belong to the
    // text: [a[b]c] gives a[b]c.
    if (text[close] == ']' && --depth == 0) break;
  }
  extent = depth == 0 ? close + 1 : close;
  if (depth != 0) {
    vm::SetError(errorText, "[]が合いません");
    return 0;
  }
  if (!InternLiteral(text, pos + 1, close - 1, out, code, errorText)) return 0;
  pos = close + 1;
  return 1;
}

int ScanArgumentReference(const char* text, int& pos, int& extent, TokenWriter& out,
                          char* errorText) {
  int end = pos + 1;
  while (IsDigit(text[end])) ++end;
  extent = end;
  if (end == pos + 1) {
    vm::SetError(errorText, "マクロ関数の引数の番号が指定されていません");
    return 0;
  }
  char digits[kTokenTextSize];
  if (!CopyTokenText(text, pos + 1, end - 1, digits, errorText)) return 0;
  int number = 0;
  // Stopping once the limit is passed keeps a long row of digits from overflowing the int:
  // $99999999999 goes 9, 99 and ends there, already out of range.
  for (const char* d = digits; *d != '\0' && number <= kMaxArgumentNumber; ++d) {
    number = number * 10 + (*d - '0');
  }
  if (number < 1 || number > kMaxArgumentNumber) {
    vm::SetError(errorText, "マクロ関数の引数の番号が不正です");
    return 0;
  }
  const int start = pos;
  pos = end;
  return out.Append('$', static_cast<std::uint16_t>(number - 1), start, end, errorText);
}

// A Shift-JIS lead byte: the character is this byte and the next.
bool IsLeadByte(char c) {
  // Plain char may be signed, and bytes from 0x80 up would then compare as negative.
  const auto u = static_cast<unsigned char>(c);
  return (u >= 0x81 && u <= 0x9F) || (u >= 0xE0 && u <= 0xFC);
}

}  // namespace

bool IsOperatorChar(char c) {
  switch (c) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '%':
    case '^':
    case '<':
    case '>':
    case '=':
    case '!':
    case '&':
    case '|':
    case '@': return true;
    default: return false;
  }
}

int Tokenize(const vm::Machine& machine, const char* text, TokenSeq& tokens, vm::ExecCode& code,
             char* errorText) {
  int failedOffset = 0;
  int failedLength = 0;
  return Tokenize(machine, text, tokens, code, errorText, failedOffset, failedLength);
}

// failedOffset and failedLength are written only on failure; after a success they keep what the
// caller put in them.
int Tokenize(const vm::Machine& machine, const char* text, TokenSeq& tokens, vm::ExecCode& code,
             char* errorText, int& failedOffset, int& failedLength) {
  TokenWriter out(tokens);
  const int textLength = static_cast<int>(std::strlen(text));
  int pos = 0;
  while (text[pos] != '\0') {
    const char c = text[pos];
    const int start = pos;
    int extent = pos + 1;
    int ok = 0;
    if (IsDigit(c)) {
      ok = ScanNumber(text, pos, extent, out, code, errorText);
    } else if (IsNameStartChar(c)) {
      ok = ScanName(machine, text, pos, extent, out, errorText);
    } else if (IsOperatorChar(c)) {
      ok = ScanOperator(text, pos, extent, out, errorText);
    } else if (c == '"') {
      ok = ScanQuoted(text, pos, extent, out, code, errorText);
    } else if (c == '[') {
      ok = ScanBracketed(text, pos, extent, out, code, errorText);
    } else if (c == '$') {
      ok = ScanArgumentReference(text, pos, extent, out, errorText);
    } else if (c == '(' || c == ')') {
      ok = out.Append(c, 0, pos, pos + 1, errorText);
      ++pos;
    } else if (c == ',') {
      // ok stays 0 on this path, so the shared failure branch below reports the comma as one byte.
      if (pos == 0 || pos == textLength - 1) {
        vm::SetError(errorText, ",の位置が不正です");
      } else {
        ok = out.Append(',', 0, pos, pos + 1, errorText);
        ++pos;
      }
    } else if (c == ' ') {
      ok = 1;
      ++pos;
    } else {
      // A two-byte character is reported whole. A lead byte just before the terminator counts as
      // one byte, so the range stays inside the text.
      if (IsLeadByte(c) && text[pos + 1] != '\0') extent = pos + 2;
      vm::SetError(errorText, "処理できない文字が含まれています");
    }
    if (!ok) {
      failedOffset = start;
      failedLength = extent - start;
      return 0;
    }
  }
  out.Finish();
  return 1;
}

}  // namespace pixmuta::lang
