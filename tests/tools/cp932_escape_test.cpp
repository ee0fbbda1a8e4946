/*
 * Feeds UTF-8 source text to EscapeNarrowLiterals and compares the rewritten text. The input comes
 * from u8 literals, while the expected bytes come from narrow literals passed through Octal, so
 * the compiler itself supplies the CP932 codes to match. The later tests cover text that must stay
 * untouched and input that must be refused.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tools/escape/cp932_escape.h"

namespace pixmuta::tools {
namespace {

// The octal escapes of the bytes this very build gives a narrow literal: CP932 from GCC's
// -fexec-charset, or the escapes of the rewritten copy.
std::string Octal(const std::string& bytes) {
  std::string out;
  // Unsigned, so that byte 0x83 prints as \203 and not as a sign-extended value that would overrun
  // the buffer.
  for (const unsigned char b : bytes) {
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\%03o", b);
    out += escape;
  }
  return out;
}

// A failed rewrite is recorded without ending the test, so the caller's comparison still shows the
// text produced.
std::string Escaped(const char* source) {
  std::string escaped, error;
  EXPECT_TRUE(EscapeNarrowLiterals(source, escaped, error)) << source << ": " << error;
  return escaped;
}

TEST(EscapeNarrowLiterals, GivesNarrowLiteralsTheBytesOfTheCompilersCp932) {
  EXPECT_EQ(Escaped(u8"m = \"ファイルが開けません\";"),
            "m = \"" + Octal("ファイルが開けません") + "\";");
  // ASCII such as %d passes through between escapes. The half-width ｱ is a single CP932 byte and
  // so gives one escape.
  EXPECT_EQ(Escaped(u8"f(\"式%d：%s\", 'ｱ');"),
            "f(\"" + Octal("式") + "%d" + Octal("：") + "%s\", '" + Octal("ｱ") + "');");
  EXPECT_EQ(Escaped(u8"\"変換中 %d ％\"\n\"ﾌｨﾙﾀ\""),
            "\"" + Octal("変換中") + " %d " + Octal("％") + "\"\n\"" + Octal("ﾌｨﾙﾀ") + "\"");
}

TEST(EscapeNarrowLiterals, KeepsTheLiteralsOwnEscapesAndFollowingDigits) {
  // An escaped quote must not end the literal, and the escaped backslash must be consumed as a
  // pair so that the quote after it does.
  EXPECT_EQ(Escaped(u8"\"\\\"あ\\\\\" '\\''"), "\"\\\"" + Octal("あ") + "\\\\\" '\\''");
  // Three octal digits always, so a digit after the escape stays a character of its own.
  EXPECT_EQ(Escaped(u8"\"円1\\x41\""), "\"" + Octal("円") + "1\\x41\"");
}

TEST(EscapeNarrowLiterals, LeavesEverythingElseByteForByte) {
  // Each string holds quotes that must not open a narrow literal: in comments, after encoding
  // prefixes, as digit separators or inside raw strings.
  const char* unchanged[] = {
      u8"// 日本語の \"説明\" 'あ'\nint x;",         u8"/* \"あ\"\n 'い' */ int y;",
      u8"L\"あ\" u8\"い\" u\"う\" U'え' L'お'",      u8"int n = 1'000'000; double d = 1e+5'0;",
      u8"u8R\"(生の\"文字列\")\" LR\"x(あ)x\"",      u8"auto s = R\"tag(say \"hi\")\" ' )tag\";",
      u8"#include \"image/messages.h\"\nplain code",
  };
  for (const char* source : unchanged) EXPECT_EQ(Escaped(source), source);
  EXPECT_EQ(Escaped(u8"R\"(a)\" \"あ\""), "R\"(a)\" \"" + Octal("あ") + "\"");
  // Taken for an opening quote, the separator in 0x1'F would pair with the one before あ and leave
  // あ outside any literal.
  EXPECT_EQ(Escaped(u8"x = 0x1'F; c = 'あ';"), "x = 0x1'F; c = '" + Octal("あ") + "';");
}

TEST(EscapeNarrowLiterals, RefusesWhatItCannotRewriteNamingTheLine) {
  struct Case {
    const char* source;
    const char* message;
  } cases[] = {
      {u8"int a;\nconst char* s = \"\U0001F600\";", "line 2: no CP932 code for a character"},
      {u8"auto r = R\"(あ)\";", "line 1: non-ASCII text in a raw string"},
      {u8"\"open\n\"", "line 1: unterminated literal"},
      {u8"x;\n/* open", "line 2: unterminated comment"},
      {u8"R\"x(never closed)\"", "line 1: unterminated raw string"},
  };
  for (const Case& c : cases) {
    std::string escaped, error;
    EXPECT_FALSE(EscapeNarrowLiterals(c.source, escaped, error)) << c.source;
    EXPECT_EQ(error, c.message) << c.source;
  }
}

}  // namespace
}  // namespace pixmuta::tools
