/*
 * Walks the source once from front to back, copying it to the output and changing only non-ASCII
 * runs in narrow literals. Run looks at the byte under the cursor i_ and picks a helper, which
 * consumes a whole comment, number, word or literal, so a quote inside a comment or number never
 * opens a literal. Literal passes non-ASCII runs to EscapeRun, which converts them through
 * ToCp932. A failure sets the error text in Fail and returns false up through Run, leaving the
 * output incomplete.
 */
#include "tools/escape/cp932_escape.h"

#include <iconv.h>

#include <cstddef>
#include <cstdio>

namespace pixmuta::tools {
namespace {

bool IsIdentifierByte(unsigned char c) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// UTF-8 to CP932 through iconv, the conversion GCC itself uses; false for a character CP932
// has no code for.
bool ToCp932(const std::string& utf8, std::string& cp932) {
  iconv_t converter = iconv_open("CP932", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  // iconv takes a pointer to non-const input, hence the copy.
  std::string in = utf8;
  char* inPointer = in.data();
  std::size_t inLeft = in.size();
  // CP932 needs at most two bytes for a character and UTF-8 at least one, so the buffer cannot run
  // out.
  std::string out(in.size() * 2 + 8, '\0');
  char* outPointer = out.data();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  if (result == static_cast<std::size_t>(-1) || inLeft != 0) return false;
  // outLeft is the unused tail. A three-byte character gets a buffer of 3 * 2 + 8 = 14; if it
  // becomes two bytes, 12 are left and the size is cut to 2.
  out.resize(out.size() - outLeft);
  cp932 = out;
  return true;
}

// Holds references, so the three strings must outlive it, and source and output must be different
// strings because Run clears the output first. The cursor is never reset, so an object serves for
// one Run.
class Rewriter {
 public:
  Rewriter(const std::string& source, std::string& out, std::string& error)
      : s_(source), out_(out), error_(error) {}

  bool Run() {
    out_.clear();
    while (i_ < s_.size()) {
      const unsigned char c = s_[i_];
      if (c == '/' && Peek(1) == '/') {
        if (!CopyLineComment()) return false;
      } else if (c == '/' && Peek(1) == '*') {
        if (!CopyBlockComment()) return false;
      } else if (c == '"' || c == '\'') {
        if (!Literal(c, true)) return false;
      } else if (IsDigit(c) || (c == '.' && IsDigit(Peek(1)))) {
        // Tested before identifiers because digits are identifier bytes too: taken as a word,
        // 1'000 would stop at the quote and open a literal.
        CopyNumber();
      } else if (IsIdentifierByte(c)) {
        if (!Identifier()) return false;
      } else {
        Copy(1);
      }
    }
    return true;
  }

 private:
  // Gives 0 past the end, so callers can look ahead without a bounds check.
  unsigned char Peek(std::size_t ahead) const {
    return i_ + ahead < s_.size() ? static_cast<unsigned char>(s_[i_ + ahead]) : 0;
  }
  // The append stops at the end of the source but the cursor does not, so callers make sure that
  // count bytes remain.
  void Copy(std::size_t count) {
    out_.append(s_, i_, count);
    i_ += count;
  }
  // Counts the newlines before the cursor, so helpers call it before moving past the trouble: an
  // unclosed block comment is reported at the line where it opens.
  bool Fail(const std::string& what) {
    std::size_t line = 1;
    for (std::size_t k = 0; k < i_ && k < s_.size(); ++k) line += s_[k] == '\n';
    error_ = "line " + std::to_string(line) + ": " + what;
    return false;
  }

  bool CopyLineComment() {  // a backslash before the newline continues the comment
    while (i_ < s_.size() && s_[i_] != '\n') Copy(s_[i_] == '\\' && Peek(1) == '\n' ? 2 : 1);
    return true;
  }
  bool CopyBlockComment() {
    const std::size_t end = s_.find("*/", i_ + 2);
    if (end == std::string::npos) return Fail("unterminated comment");
    Copy(end + 2 - i_);
    return true;
  }
  // A preprocessing number, so that the quote of a digit separator (1'000) is not a literal.
  void CopyNumber() {
    // The first byte is taken unseen, which also makes the look back at s_[i_ - 1] below valid.
    Copy(1);
    while (i_ < s_.size()) {
      const unsigned char c = s_[i_];
      const unsigned char previous = s_[i_ - 1];
      if ((c == '+' || c == '-') &&
          (previous == 'e' || previous == 'E' || previous == 'p' || previous == 'P')) {
        // The sign belongs to the exponent, as in 1e+5.
        Copy(1);
      } else if (c == '\'' && IsIdentifierByte(Peek(1))) {
        Copy(2);
      } else if (IsIdentifierByte(c) || c == '.') {
        Copy(1);
      } else {
        break;
      }
    }
  }
  // An identifier, or the encoding prefix or raw marker of the literal right after it.
  bool Identifier() {
    // The word is written to the output here and the cursor is left on the byte after it, where
    // Literal and RawString expect the opening quote.
    const std::size_t start = i_;
    while (i_ < s_.size() && IsIdentifierByte(s_[i_])) ++i_;
    const std::string word = s_.substr(start, i_ - start);
    out_ += word;
    const unsigned char next = Peek(0);
    if (next != '"' && next != '\'') return true;
    if (word == "L" || word == "u" || word == "U" || word == "u8") return Literal(next, false);
    if (next == '"' && word == "R") return RawString(true);
    if (next == '"' && (word == "LR" || word == "uR" || word == "UR" || word == "u8R")) {
      return RawString(false);
    }
    return true;  // a user-defined literal suffix or plain code: the quote starts anew
  }
  // From the opening quote to the closing one; narrow literals get their non-ASCII runs escaped.
  bool Literal(unsigned char quote, bool narrow) {
    Copy(1);
    while (true) {
      if (i_ >= s_.size() || s_[i_] == '\n') return Fail("unterminated literal");
      const unsigned char c = s_[i_];
      if (c == quote) {
        Copy(1);
        return true;
      }
      if (c == '\\') {
        if (i_ + 1 >= s_.size()) return Fail("unterminated literal");
        // Taking the backslash with its next byte keeps an escaped quote from ending the literal
        // and lets a line continuation pass the newline test above.
        Copy(2);
      } else if (c >= 0x80 && narrow) {
        if (!EscapeRun()) return false;
      } else {
        Copy(1);
      }
    }
  }
  // Takes the whole run at once so that no multi-byte character is split; an ASCII byte never
  // occurs inside one in UTF-8.
  bool EscapeRun() {
    std::size_t end = i_;
    while (end < s_.size() && static_cast<unsigned char>(s_[end]) >= 0x80) ++end;
    std::string bytes;
    if (!ToCp932(s_.substr(i_, end - i_), bytes)) return Fail("no CP932 code for a character");
    for (const unsigned char b : bytes) {
      char escape[5];
      // The bytes are unsigned, so the largest is \377 and the five chars hold it with its
      // terminator. Trail bytes in the ASCII range are escaped as well: 95 5C becomes \225\134, so
      // no bare backslash appears in the literal.
      std::snprintf(escape, sizeof escape, "\\%03o", b);
      out_ += escape;  // three octal digits: a digit after it cannot join the escape
    }
    i_ = end;
    return true;
  }
  bool RawString(bool narrow) {
    const std::size_t open = s_.find('(', i_);
    if (open == std::string::npos) return Fail("unterminated raw string");
    // The text between the quote and the parenthesis is the delimiter: R"x(a)x" is closed by )x",
    // and a plain quote or )" inside does not end it.
    const std::string close = ")" + s_.substr(i_ + 1, open - i_ - 1) + "\"";
    const std::size_t end = s_.find(close, open);
    if (end == std::string::npos) return Fail("unterminated raw string");
    // The loop does nothing for prefixed raw strings, which may hold any text.
    for (std::size_t k = i_; narrow && k < end; ++k) {
      if (static_cast<unsigned char>(s_[k]) >= 0x80) return Fail("non-ASCII text in a raw string");
    }
    Copy(end + close.size() - i_);
    return true;
  }

  const std::string& s_;
  std::string& out_;
  std::string& error_;
  std::size_t i_ = 0;
};

}  // namespace

bool EscapeNarrowLiterals(const std::string& source, std::string& escaped, std::string& error) {
  return Rewriter(source, escaped, error).Run();
}

}  // namespace pixmuta::tools
