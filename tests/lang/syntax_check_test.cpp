/*
 * Checks the syntax rules that work on the kind letters alone, first on hand-written strings and
 * then on whole expressions sent through the compiler. The rules look at what follows a token,
 * where commas stand and how parentheses nest.
 */
#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "lang/compiler.h"
#include "lang/macro_definition.h"
#include "vm/error_text.h"

namespace pixmuta::lang::test {
namespace {

// Missing operands are not a matter for this check: *, ** and f* pass, since an operator may be
// followed by anything here, even the end.
TEST(CheckSyntax, AcceptsWellFormedKindStrings) {
  const char* cases[] = {
      "",      "F",       "F*f", "#(F)",    "#()",     "@(F,F,F)", "\\(f)",
      "**",    "*",       "f*",  "(F)*(f)", "F@(f)",   "F\\(f)",   "(F)@(f)",
      "((f))", "#(#(F))", "F,F", "s*S",     "(F),(F)", "*(f)",
  };
  for (const char* kinds : cases) {
    char errorText[vm::kErrorTextSize] = {};
    EXPECT_EQ(CheckSyntax(kinds, errorText), 1) << kinds << ": " << errorText;
  }
}

TEST(CheckSyntax, RejectsEachRuleWithItsMessage) {
  struct Case {
    const char* kinds;
    const char* message;
  } cases[] = {
      {"FF", "変数や値の後ろが不正です"},
      {"fs", "変数や値の後ろが不正です"},
      {"S#(f)", "変数や値の後ろが不正です"},
      {"f(F)", "変数や値の後ろが不正です"},
      {"#F", "関数の後ろが不正です"},
      {"#", "関数の後ろが不正です"},
      {"@*", "関数の後ろが不正です"},
      {"\\f", "関数の後ろが不正です"},
      {"(F)(F)", " ) の後ろが不正です"},
      {"(F)F", " ) の後ろが不正です"},
      {"(F)#(F)", " ) の後ろが不正です"},
      {",F", ",の位置が不正です"},
      {"F,", ",の位置が不正です"},
      {"$*f", "生成過程コードに不正な文字が入っています"},
      {"F* ", "生成過程コードに不正な文字が入っています"},
      {"F*<F", "生成過程コードに不正な文字が入っています"},
      {"F)", "()の位置が不正です"},
      {")*(F", "()の位置が不正です"},
      {"(F", "()が合いません"},
      {"((F)", "()が合いません"},
      // The kind's own rule is tested before the depth.
      {")(F)", " ) の後ろが不正です"},
      {"F,)", "()の位置が不正です"},
  };
  for (const Case& c : cases) {
    char errorText[vm::kErrorTextSize] = {};
    EXPECT_EQ(CheckSyntax(c.kinds, errorText), 0) << c.kinds;
    EXPECT_STREQ(errorText, c.message) << c.kinds;
  }
}

// The texts as a user writes them, through the whole driver.
TEST_F(CompileTest, ReportsSyntaxFaultsOfExpressions) {
  // This body is unbalanced on purpose; the definition itself must succeed for the last case to
  // reach the compiler.
  ASSERT_EQ(DefineMacro(*machine, "open", "(", errorText), 1) << errorText;
  // The spaces before the comma matter: a comma as the very first character is already refused by
  // the tokenizer, with the same message.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"x y", "変数や値の後ろが不正です"},
      {"2(x)", "変数や値の後ろが不正です"},
      {"x(1)", "変数や値の後ろが不正です"},
      {"sin x", "関数の後ろが不正です"},
      {"x+sin", "関数の後ろが不正です"},
      {"(x)(y)", " ) の後ろが不正です"},
      {"x)", "()の位置が不正です"},
      {"(x", "()が合いません"},
      {"  ,x", ",の位置が不正です"},
      {"$1+1", "生成過程コードに不正な文字が入っています"},
      // The body brings an open parenthesis; only the second check sees it.
      {"open()", "()が合いません"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Compile(c.text), 0) << c.text;
    EXPECT_STREQ(errorText, c.message) << c.text;
  }
}

}  // namespace
}  // namespace pixmuta::lang::test
