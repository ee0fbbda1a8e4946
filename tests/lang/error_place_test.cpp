// Where in the text a failed compile stopped: the bytes of the part its message names.

#include <gtest/gtest.h>

#include <string>

#include "compile_fixture.h"
#include "lang/macro_definition.h"

namespace pixmuta::lang::test {
namespace {

// Uses the form of CompileExpression that also fills an ErrorPlace, a byte offset and a length in
// the source text.
class ErrorPlaceTest : public CompileTest {
 protected:
  int CompileAt(const std::string& text) {
    errorText[0] = '\0';
    return CompileExpression(*machine, text.c_str(), *code, errorText, place);
  }

  // CompileAt does not reset this, so a test can see whether the compiler itself replaces an
  // earlier place.
  ErrorPlace place;
};

// An operator inside a macro argument is still found in the source: in "two(1, - -x)" it is the
// minus at byte 7. The minus of bad comes from the macro's body and has no position in the text,
// so "x * bad(3)" names the whole call, bytes 4 to 9. An unclosed parenthesis reaches to the end
// of the text: "x + ((y + 1) * 2" has 16 bytes, so the place is 4 with length 12.
TEST_F(ErrorPlaceTest, NamesThePartOfTheTextEachKindOfErrorIsAbout) {
  ASSERT_NE(DefineMacro(*machine, "two", "$2", errorText), 0) << errorText;
  ASSERT_NE(DefineMacro(*machine, "bad", "$1 - \"a\"", errorText), 0) << errorText;
  // The place covers all 201 bytes of the token, even though the tokenizer refuses it for its
  // length.
  const std::string longName(201, 'a');
  struct Case {
    std::string text;
    const char* message;
    int offset;
    int length;
  } cases[] = {
      // the tokenizer: the token it could not read
      {"x y & z", "処理不可能な演算子が含まれています", 4, 1},
      {"x + nosuch(1)", "名前 nosuch が存在しません", 4, 6},
      {"x + " + longName, "トークンが長すぎです", 4, 201},
      {"1 + 1..2", "数字列 1..2 に複数の小数点があります", 4, 4},
      {"x + \"abc", "\"が足りません", 4, 4},
      {"str + [ab[c]", "[]が合いません", 6, 6},
      {",x", ",の位置が不正です", 0, 1},
      {"x + 1 ? 2", "処理できない文字が含まれています", 6, 1},
      {"x + あ", "処理できない文字が含まれています", 4, 2},
      // the structure: the tokens that do not fit together
      {"x+1 y", "変数や値の後ろが不正です", 2, 3},
      {"(x)(y)", " ) の後ろが不正です", 2, 2},
      {"x) + (y", "()の位置が不正です", 1, 1},
      {"x + ((y + 1) * 2", "()が合いません", 4, 12},
      {"x + (y", "()が合いません", 4, 2},
      // the expansion: the whole call
      {"1 + two(1)", "マクロ関数の引数の数が異なります", 4, 6},
      {"x * bad(3)", "オペレータ - が処理できません", 4, 6},
      // code generation: the operator or function that cannot be generated
      {"x +", "オペレータ + が処理できません", 2, 1},
      {"1 + \"a\" - 1", "オペレータ + が処理できません", 2, 1},
      {"sin(\"a\") + 1", "オペレータ sin が処理できません", 0, 3},
      {"if(1, \"a\" * 2, 3)", "オペレータ * が処理できません", 10, 1},
      {"two(1, - -x)", "オペレータ - が処理できません", 7, 1},
      {"1 + for(1, 2)", "関数 for の引数の数が異なります", 4, 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompileAt(c.text), 0) << c.text;
    EXPECT_STREQ(errorText, c.message) << c.text;
    EXPECT_EQ(place.offset, c.offset) << c.text;
    EXPECT_EQ(place.length, c.length) << c.text;
  }
}

TEST_F(ErrorPlaceTest, KeepsTheMessageAndTheCodeOfTheCompileWithoutAPlace) {
  const char* texts[] = {"x y & z", "1 + \"a\" - 1", "x + (y", "if(x, 1, 2) * R(x, y)"};
  for (const char* text : texts) {
    const int withPlace = CompileAt(text);
    // Message and code have to be copied before the second compile, which writes to the same
    // buffer and the same ExecCode. The texts need not all fail; only equal outcomes are asked
    // for.
    const std::string message = errorText;
    auto first = std::make_unique<vm::ExecCode>(*code);
    EXPECT_EQ(Compile(text), withPlace) << text;
    EXPECT_EQ(message, errorText) << text;
    EXPECT_EQ(std::memcmp(first.get(), code.get(), sizeof(vm::ExecCode)), 0) << text;
  }
}

TEST_F(ErrorPlaceTest, ASuccessNamesNoPlace) {
  // Starts from a place that looks valid, so the test fails if a successful compile leaves it
  // untouched.
  place = {3, 4};
  ASSERT_EQ(CompileAt("x + 1"), 1) << errorText;
  EXPECT_EQ(place.offset, -1);
  EXPECT_EQ(place.length, 0);
  // and a later failure is not mixed up with an earlier one
  ASSERT_EQ(CompileAt("x)"), 0);
  EXPECT_EQ(place.offset, 1);
  ASSERT_EQ(CompileAt("y + z +"), 0);
  EXPECT_EQ(place.offset, 6);
}

TEST_F(ErrorPlaceTest, EveryPlaceLiesInsideTheText) {
  const char* texts[] = {"",       ",",     "(",      ")",  "+",  "1+",   "for(",
                         "if(1,2", "\"",    "[",      "$",  "$0", "x,,y", "((((",
                         "))))",   "sin()", "let(,)", "x=", "=x", "1 2 3"};
  for (const char* text : texts) {
    // Texts that compile, such as the empty one, have no place to check.
    if (CompileAt(text)) continue;
    const int size = static_cast<int>(std::strlen(text));
    // Also catches a failure that sets no place, since the offset would then be -1.
    EXPECT_GE(place.offset, 0) << text;
    EXPECT_GE(place.length, 0) << text;
    EXPECT_LE(place.offset + place.length, size) << text;
  }
}

}  // namespace
}  // namespace pixmuta::lang::test
