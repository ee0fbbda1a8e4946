/*
 * Checks how a text is cut into tokens, each with a kind letter and a value, and which message
 * each fault gives. The meaning of a value depends on the kind: a tagged reference for variables
 * and constants, a table row for operators and functions, a code for keywords, an index for
 * macros. Tokenizing also fills the constant pool of the code object, so the tests replace that
 * object wherever references or free places matter.
 */
#include "lang/tokenizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lang/names.h"
#include "lang/predefined_variables.h"
#include "vm/error_text.h"

namespace pixmuta::lang {
namespace {

// Variable indexes of the predefined names used below.
constexpr std::uint16_t kX = 0x8001, kY = 0x8002, kB = 0x8005, kA = 0x800C;

class TokenizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinePredefinedVariables(*machine);
    ASSERT_EQ(DefineStrVar(*machine, "str", "", errorText), 1);
    // Entry 3 rather than 1, so that the value of a macro token can be told apart from a default.
    std::strcpy(machine->macros[3].name, "mac");
    machine->macros[3].argCount = 1;
  }

  int Run(const std::string& text) {
    return Tokenize(*machine, text.c_str(), *tokens, *code, errorText);
  }
  // The number of valid values is the length of kinds; entries past it may be left from an earlier
  // run.
  std::vector<std::uint16_t> Values() const {
    return {tokens->values, tokens->values + std::strlen(tokens->kinds)};
  }
  const char* StrConstOf(std::uint16_t ref) const { return code->strConsts[vm::IndexOf(ref)].text; }

  std::unique_ptr<vm::Machine> machine = std::make_unique<vm::Machine>();
  std::unique_ptr<TokenSeq> tokens = std::make_unique<TokenSeq>();
  std::unique_ptr<vm::ExecCode> code = std::make_unique<vm::ExecCode>();
  char errorText[vm::kErrorTextSize] = {};
};

TEST_F(TokenizerTest, GivesKindsAndValuesForEachTokenClass) {
  // A run of operator characters is cut from the left into the longest known operators: a+++b
  // gives ++ (row 4) and + (row 1), and =- gives = and -. Argument references are stored counting
  // from 0, so $10 has value 9 and $01 has 0. Brackets and commas have value 0.
  struct Case {
    const char* text;
    const char* kinds;
    std::vector<std::uint16_t> values;
  } cases[] = {
      {"", "", {}},
      {"    ", "", {}},
      {"x+1", "F*f", {kX, 1, 0x4001}},
      {"sin(x)", "#(F)", {93, 0, kX, 0}},
      {"x add 1", "F*f", {kX, 47, 0x4001}},
      {"R(x,y)", "#(F,F)", {109, 0, kX, 0, kY, 0}},
      {"a=-1", "F**f", {kA, 33, 9, 0x4001}},
      {"x<=-y", "F**F", {kX, 31, 9, kY}},
      {"a+++b", "F**F", {kA, 4, 1, kB}},
      {"a&&b", "F*F", {kA, 42, kB}},
      {"x@", "F*", {kX, 44}},
      {"for if let while", "@@@@", {100, 300, 150, 200}},
      {"mac()", "\\()", {3, 0, 0}},
      {"str", "S", {0x9001}},
      {"\"abc\"", "s", {0x5001}},
      {"$1 $10 $01", "$$$", {0, 9, 0}},
      {"1+2+1", "f*f*f", {0x4001, 1, 0x4002, 1, 0x4001}},
      {"\"q\"+[q]", "s*s", {0x5001, 1, 0x5001}},
      {"x, y", "F,F", {kX, 0, kY}},
  };
  for (const Case& c : cases) {
    // A new pool, so that the first constant of each text gets 0x4001 or 0x5001.
    code = std::make_unique<vm::ExecCode>();
    ASSERT_EQ(Run(c.text), 1) << c.text << ": " << errorText;
    EXPECT_STREQ(tokens->kinds, c.kinds) << c.text;
    EXPECT_EQ(Values(), c.values) << c.text;
  }
}

TEST_F(TokenizerTest, ConvertsNumericLiterals) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"3.", 3.0}, {"12.5", 12.5}, {"007", 7.0}, {"0.25", 0.25}, {"255", 255.0}};
  for (const Case& c : cases) {
    code = std::make_unique<vm::ExecCode>();
    ASSERT_EQ(Run(c.text), 1) << c.text << ": " << errorText;
    ASSERT_STREQ(tokens->kinds, "f");
    EXPECT_EQ(code->numConsts[vm::IndexOf(tokens->values[0])].value, c.value) << c.text;
  }
}

TEST_F(TokenizerTest, KeepsStringLiteralTextsAsWritten) {
  // Quotes and square brackets both delimit a string. Brackets nest and stay in the text, so
  // [a[b]c] gives a[b]c, while inside quotes a bracket has no meaning.
  struct Case {
    const char* text;
    const char* literal;
  } cases[] = {
      {"\"\"", ""},
      {"\"[x\"", "[x"},
      {"\"a b,c\"", "a b,c"},
      {"[a[b]c]", "a[b]c"},
      {"[say \"hi\"]", "say \"hi\""},
      {"[]", ""},
      {"\"変換\"", "変換"},
      {"[ー]]", "ー]"},  // the second byte of ー counts as an opening bracket
  };
  for (const Case& c : cases) {
    code = std::make_unique<vm::ExecCode>();
    ASSERT_EQ(Run(c.text), 1) << c.text << ": " << errorText;
    ASSERT_STREQ(tokens->kinds, "s") << c.text;
    EXPECT_STREQ(StrConstOf(tokens->values[0]), c.literal) << c.text;
  }
}

TEST_F(TokenizerTest, FailsWithOneMessagePerFault) {
  // The two lengths hit different limits: 21 characters are too long for a name, and 201 are too
  // long for any token.
  const std::string name21(21, 'n');
  const std::string name201(201, 'n');
  const std::string literal201 = "\"" + std::string(201, 'q') + "\"";
  const std::string run201(201, '+');
  // 1e3 is read as the number 1 followed by the name e3, as exponents are not part of a number.
  // [ー] lacks a closing bracket because its second byte opens another one. The long digit string
  // after $ must be refused and not wrap round to a valid number.
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"1.5.2", "数字列 1.5.2 に複数の小数点があります"},
      {"x+1..", "数字列 1.. に複数の小数点があります"},
      {"1e3", "名前 e3 が存在しません"},
      {"x+foo", "名前 foo が存在しません"},
      {"_", "名前 _ が存在しません"},
      {name21, "名前 nnnnnnnnnnnnnnnnnnnn... が長すぎます"},
      {name201, "トークンが長すぎです"},
      {literal201, "トークンが長すぎです"},
      {run201, "トークンが長すぎです"},
      {"a&b", "処理不可能な演算子が含まれています"},
      {"x|y", "処理不可能な演算子が含まれています"},
      {"\"abc", "\"が足りません"},
      {"x+\"", "\"が足りません"},
      {"[a[b]", "[]が合いません"},
      {"[ー]", "[]が合いません"},
      {"$", "マクロ関数の引数の番号が指定されていません"},
      {"$x", "マクロ関数の引数の番号が指定されていません"},
      {"$0", "マクロ関数の引数の番号が不正です"},
      {"$11", "マクロ関数の引数の番号が不正です"},
      {"$99999999999999999999", "マクロ関数の引数の番号が不正です"},
      {",x", ",の位置が不正です"},
      {"x,", ",の位置が不正です"},
      {",", ",の位置が不正です"},
      {"x\t+1", "処理できない文字が含まれています"},
      {"x\n", "処理できない文字が含まれています"},
      {"x]", "処理できない文字が含まれています"},
      {"x;y", "処理できない文字が含まれています"},
      {".5", "処理できない文字が含まれています"},
      {"変", "処理できない文字が含まれています"},
  };
  for (const Case& c : cases) {
    code = std::make_unique<vm::ExecCode>();
    std::strcpy(errorText, "");
    EXPECT_EQ(Run(c.text), 0) << c.text;
    EXPECT_STREQ(errorText, c.message) << c.text;
  }
}

// The comma test looks at the first and last characters of the text, so a space at either end
// hides the comma from it.
TEST_F(TokenizerTest, CommaAfterALeadingSpaceIsLeftToTheSyntaxCheck) {
  ASSERT_EQ(Run(" ,x"), 1) << errorText;
  EXPECT_STREQ(tokens->kinds, ",F");
  ASSERT_EQ(Run("x, "), 1) << errorText;
  EXPECT_STREQ(tokens->kinds, "F,");
}

TEST_F(TokenizerTest, AcceptsAtMost300Tokens) {
  // n names joined by + give 2n - 1 tokens; a trailing operator makes the count even, which is how
  // exactly 300 is reached.
  auto chain = [](int names, bool trailingOperator) {
    std::string text = "x";
    for (int i = 1; i < names; ++i) text += "+x";
    if (trailingOperator) text += "+";
    return text;
  };
  ASSERT_EQ(Run(chain(150, false)), 1) << errorText;
  EXPECT_EQ(std::strlen(tokens->kinds), 299u);
  // Spaces after the 300th token make no token, so they must not trigger the limit.
  ASSERT_EQ(Run(chain(150, true) + "  "), 1) << errorText;
  EXPECT_EQ(std::strlen(tokens->kinds), 300u);
  // 151 names make 301 tokens.
  EXPECT_EQ(Run(chain(151, false)), 0);
  EXPECT_STREQ(errorText, "作業領域が足りません");
}

TEST_F(TokenizerTest, ConstantPoolLimitsAreTheTokenizersFailures) {
  std::string numbers = "1";
  for (int i = 2; i <= 49; ++i) numbers += "+" + std::to_string(i);
  ASSERT_EQ(Run(numbers), 1) << errorText;
  // The first run filled all 49 places, so the failing run needs a pool of its own to show that it
  // is the 50th number that fails.
  code = std::make_unique<vm::ExecCode>();
  EXPECT_EQ(Run(numbers + "+50"), 0);
  EXPECT_STREQ(errorText, "数値定数領域が足りません");
  EXPECT_EQ(code->numConsts[49].used, 'U');  // what was interned before the failure stays

  std::string texts = "[t1]";
  // 25 different texts are one more than the string pool holds, while their 49 tokens stay far
  // below the token limit.
  for (int i = 2; i <= 25; ++i) texts += "+[t" + std::to_string(i) + "]";
  code = std::make_unique<vm::ExecCode>();
  EXPECT_EQ(Run(texts), 0);
  EXPECT_STREQ(errorText, "文字列定数領域が足りません");
}

TEST(IsOperatorChar, KnowsTheThirteenOperatorCharacters) {
  int count = 0;
  // Runs through all 256 values of a byte, so negative characters are covered too.
  for (int c = -128; c < 128; ++c) {
    if (IsOperatorChar(static_cast<char>(c))) {
      ++count;
      EXPECT_NE(std::strchr("+-*/%^<>=!&|@", c), nullptr) << c;
    }
  }
  // The count is needed as well: the loop alone would not notice a missing operator, nor a zero
  // byte, since strchr finds the terminator.
  EXPECT_EQ(count, 13);
}

}  // namespace
}  // namespace pixmuta::lang
