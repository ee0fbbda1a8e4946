// Whole expressions through the compiler and the interpreter loop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "expression_fixture.h"

namespace pixmuta::vm {
namespace {

// The tests here evaluate single expressions and look at the outcome: success flag, text flag,
// number and text. Rows of one table share the fixture of their test, so a variable set in one row
// keeps its value for the rows below it.
class ExpressionValues : public test::ExpressionTest {};

struct NumberCase {
  const char* expression;
  double expected;
};

struct TextCase {
  const char* expression;
  const char* expected;
};

struct FailureCase {
  const char* expression;
  const char* message;
};

// Operators of equal rank group from the left, powers included: 2-3-4 is (2-3)-4 = -5 and 2^3^2 is
// (2^3)^2 = 64. A loop yields the value of its last body run, or 0 when the body never ran. The
// combined bit row adds 8, 14*100 and 6*10000. strlen counts bytes, and each katakana takes two
// here, not the three of UTF-8. exp(1) is exactly 2.7182818, a rounded base in place of e.
TEST_F(ExpressionValues, NumbersAsTheLanguageComputesThem) {
  const NumberCase cases[] = {
      {"2-3-4", -5},
      {"2^3^2", 64},
      {"-2^2", 4},  // the prefix minus binds before the power
      {"1+2*3", 7},
      {"(1+2)*3", 9},
      {"a--b", 0},  // a - (-b)
      {"for(i=0, i<3, i++, i)", 2},
      {"for(i=0, i<0, i++, 5)", 0},
      {"while(i<10, i++)", 9},
      {"if(1>2, 10, 20)", 20},
      {"let(a=1, a+1)", 2},
      {"", 0},
      {"2^63", 9223372036854775808.0},
      {"0.5^(0-60)", 1152921504606846976.0},
      {"20!", 2432902008176640000.0},
      {"3.7!", 6},
      {"7.5%2", 1.5},
      {"mod(-7, 3)", -1},
      {"and(12, 10)+or(12, 10)*100+xor(12, 10)*10000", 8 + 1400 + 60000},
      {"hypot(3, 4)", 5},
      {"max(1, 7, 3)-min(4)", 3},
      {"exp(1)", 2.7182818},
      {"log2(8)", 3},
      {"strcmp(\"abc\", \"abd\")", -1},
      {"strlen(\"アイ\")", 4},
      {"strstr(\"hello\", \"l\")", 2},
      {"atof(\"  1e3\")", 1000},
      {"\"b\" > \"a\"", 1},
      {"!\"\"", 1},
      {"x=5, x++ + x", 11},
  };
  for (const NumberCase& c : cases) {
    const test::Outcome outcome = Eval(c.expression);
    // On failure the outcome's text holds the message, so it is printed beside the expression.
    // EXPECT rather than ASSERT lets the remaining rows run.
    EXPECT_TRUE(outcome.ok) << c.expression << ": " << outcome.text;
    EXPECT_FALSE(outcome.isText) << c.expression;
    // The comparison is exact, with no tolerance, so a row's expected value must be the very
    // double the language computes.
    EXPECT_EQ(outcome.number, c.expected) << c.expression;
  }
}

// Subtracting texts removes each occurrence, so "abcabc"-"bc" leaves "aa". fcvt cuts digits off
// instead of rounding: 2.999 with two decimals is "2.99", and without a second argument it writes
// twenty. getstr takes zero-based first and last positions, both included, so 1 to 3 of "abcdef"
// is "bcd".
TEST_F(ExpressionValues, TextsAsTheLanguageComputesThem) {
  const TextCase cases[] = {
      {"if(1>2, \"yes\", \"no\")", "no"},
      {"\"abc\"+\"def\"", "abcdef"},
      {"\"abcabc\"-\"bc\"", "aa"},
      {"fcvt(1.5)", "1.50000000000000000000"},
      {"fcvt(1.5, 0)", "1"},
      {"fcvt(2.999, 2)", "2.99"},
      {"getstr(\"abcdef\", 1, 3)", "bcd"},
      {"strupr(\"aBc1\")", "ABC1"},
      {"strrev(\"abc\")", "cba"},
  };
  for (const TextCase& c : cases) {
    const test::Outcome outcome = Eval(c.expression);
    EXPECT_TRUE(outcome.ok) << c.expression << ": " << outcome.text;
    EXPECT_TRUE(outcome.isText) << c.expression;
    EXPECT_EQ(outcome.text, c.expected) << c.expression;
  }
}

// This case stands outside the number table because NaN is unequal to itself and EXPECT_EQ could
// not match it. 5/0, by contrast, fails with the division message.
TEST_F(ExpressionValues, NotANumberWithoutMessage) {
  const test::Outcome outcome = Eval("0/0");
  ASSERT_TRUE(outcome.ok) << outcome.text;
  EXPECT_TRUE(std::isnan(outcome.number));
}

// The arithmetic rows step over the magnitude limit: 9e18 is accepted as an operand, but 9e18+9e18
// = 1.8e19 is refused. The two pop rows need empty stacks, so no row before them may push.
TEST_F(ExpressionValues, FailuresCarryTheirMessages) {
  const FailureCase cases[] = {
      {"a=b=3", "オペレータ = が処理できません"},
      {"9000000000000000000+9000000000000000000", "加算オーバーフロー"},
      {"0-9000000000000000000-9000000000000000000", "減算オーバーフロー"},
      {"4000000000*4000000000", "乗算オーバーフロー"},
      {"5/0", "除算オーバーフロー"},
      {"7%0", "剰余演算エラー"},
      {"2^64", "べき乗演算オーバーフロー"},
      {"(0-2)^0.5", "べき乗演算エラー"},
      {"21!", "乗算オーバーフロー"},
      {"exp(44)", "べき乗演算オーバーフロー"},
      {"acos(2)", "acosの引数は-1～1の範囲内です"},
      {"asin(2)", "asinの引数は-1～1の範囲内です"},
      {"cosh(45)", "オーバーフロー"},
      {"log(0)", "オーバーフロー"},
      {"sqrt(0-1)", "負の平方根を計算しようとしました"},
      {"srand(10000)", "srandの引数は0～9999の範囲内です"},
      {"fcvt(1.5, 21)", "fcvtの第２引数が不正です"},
      {"getstr(\"abcdef\", 3, 1)", "getstrの第２、３引数が不正です"},
      {"fpop()", "数値スタック領域は空です"},
      {"spop()", "文字列スタック領域は空です"},
      {"R(0, 0)", "サポートしていない命令が含まれています"},
      {"define(\"sin\", 1)", "名前 sin は数値変数名ではありません"},
      {"while(1, 1)", "実行ステップ回数が多すぎます"},
  };
  for (const FailureCase& c : cases) {
    const test::Outcome outcome = Eval(c.expression);
    EXPECT_FALSE(outcome.ok) << c.expression;
    EXPECT_EQ(outcome.text, c.message) << c.expression;
  }
}

TEST_F(ExpressionValues, AFailedCompoundAssignmentKeepsTheVariable) {
  ASSERT_TRUE(Eval("x=10000000000000000000").ok);
  // 1e19 is still accepted but the sum 2e19 is not, so the assignment must fail before it stores
  // anything.
  EXPECT_EQ(Eval("x+=10000000000000000000").text, "加算オーバーフロー");
  EXPECT_EQ(Eval("x").number, 1e19);
}

class ExpressionState : public test::ExpressionTest {};

TEST_F(ExpressionState, StacksCarryAcrossRunsUntilFull) {
  // push(x++) stores the value before the increment, so 19 runs push 0 to 18 and fill the numeric
  // stack.
  for (int i = 1; i <= 19; ++i) {
    const test::Outcome outcome = Eval("push(x++)");
    ASSERT_TRUE(outcome.ok) << i << ": " << outcome.text;
  }
  EXPECT_EQ(Eval("push(1)").text, "数値スタック領域が足りません");
  // Getting 18 back shows that the refused push left both the count and the top entry alone.
  EXPECT_EQ(Eval("fpop()").number, 18);

  for (int i = 1; i <= 9; ++i) ASSERT_TRUE(Eval("push(\"t\")").ok) << i;
  EXPECT_EQ(Eval("push(\"t\")").text, "文字列スタック領域が足りません");
  EXPECT_EQ(Eval("spop()").text, "t");
}

TEST_F(ExpressionState, PopIntoAVariableGivesItsOldValue) {
  ASSERT_TRUE(Eval("push(5)").ok);
  // pop(x) returns 1, the value x had before, while the 5 from the stack goes into x.
  EXPECT_EQ(Eval("x=1, pop(x)").number, 1);
  EXPECT_EQ(Eval("x").number, 5);
}

TEST_F(ExpressionState, DefinitionsServeLaterExpressions) {
  // A name defined while running is unknown to the expression that defines it.
  EXPECT_EQ(Eval("define(\"speed\", 4)").number, 1);
  EXPECT_EQ(Eval("speed*2").number, 8);
  EXPECT_EQ(Eval("define(\"title\", \"abc\")").number, 1);
  // This only builds a new text. Had it changed title, the append at the end of the test would
  // give "abc!d" and not "abcd".
  EXPECT_EQ(Eval("title+\"!\"").text, "abc!");
  EXPECT_EQ(Eval("defunc(\"sq\", \"$1*$1\")").number, 1);
  // The argument replaces $1 in the body, so sq(5) is computed as 5*5.
  EXPECT_EQ(Eval("sq(5)").number, 25);
  EXPECT_EQ(Eval("title+=\"d\", title").text, "abcd");
}

TEST_F(ExpressionState, DefineFindsNoRoomAfterTheTableFills) {
  // 32 predefined names leave 67 free entries.
  for (int i = 1; i <= 67; ++i) {
    // The names must differ, since it takes 67 separate entries to use up the table.
    const std::string expression = "define(\"v" + std::to_string(i) + "\", 1)";
    ASSERT_TRUE(Eval(expression.c_str()).ok) << i;
  }
  EXPECT_EQ(Eval("define(\"v68\", 1)").text, "数値変数領域が足りません");
}

TEST_F(ExpressionState, RandAfterSrandRepeatsTheSequence) {
  const double first = Eval("rand()").number;
  // A fresh machine starts from state 1, which is why srand(1) below brings back the same two
  // draws.
  EXPECT_EQ(first, 41 / 32767.0);
  const double second = Eval("rand()").number;
  EXPECT_NE(second, first);
  EXPECT_EQ(Eval("srand(1)").number, 1);
  EXPECT_EQ(Eval("rand()").number, first);
  EXPECT_EQ(Eval("rand()").number, second);
}

}  // namespace
}  // namespace pixmuta::vm
