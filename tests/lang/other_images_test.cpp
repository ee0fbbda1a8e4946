// Reading other images: R, G and B with a third argument, and width(n) and height(n), which
// take the names of the variables width and height only where a parenthesis follows them.

#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "lang/names.h"
#include "lang/op_table.h"
#include "vm/op_codes.h"
#include "vm/run_code.h"

namespace pixmuta::lang::test {
namespace {

TEST_F(CompileTest, ReadsOfAnotherImageCarryItsNumberAsAThirdOperand) {
  ASSERT_EQ(Compile("R(x, y, 1)"), 1) << errorText;
  ExpectCode({{vm::kRedPixelCode, {Var("x"), Var("y"), Num(1)}, Wf(1)}});
  ASSERT_EQ(Compile("B(x+1, 2, n)"), 1) << errorText;
  ExpectCode({{vm::kAddCode, {Var("x"), Num(1)}, Wf(1)},
              {vm::kBluePixelCode, {Wf(1), Num(2), Var("n")}, Wf(2)}});
  ASSERT_EQ(Compile("width(1)+height (x)"), 1) << errorText;
  ExpectCode({{vm::kImageWidthCode, {Num(1)}, Wf(1)},
              {vm::kImageHeightCode, {Var("x")}, Wf(2)},
              {vm::kAddCode, {Wf(1), Wf(2)}, Wf(3)}});
}

TEST_F(CompileTest, RefusesOtherFormsOfTheReads) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"R(1)", "オペレータ R が処理できません"},
      {"R(1,2,3,4)", "オペレータ R が処理できません"},
      {"G(1,\"a\",0)", "オペレータ G が処理できません"},
      {"width()", "オペレータ width が処理できません"},
      {"height(1,2)", "オペレータ height が処理できません"},
      {"width(\"a\")", "オペレータ width が処理できません"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Compile(c.text), 0) << c.text;
    EXPECT_STREQ(errorText, c.message) << c.text;
  }
}

// width and height stay the numeric variables wherever no parenthesis follows them, which
// is everywhere an expression could name them before the function forms existed: a
// variable followed by a parenthesis was a syntax error.
TEST_F(CompileTest, WidthAndHeightKeepTheirMeaningAsVariables) {
  EXPECT_EQ(CheckName(*machine, "width", errorText), 'F');
  EXPECT_EQ(CheckName(*machine, "height", errorText), 'F');
  EXPECT_EQ(FindOperator("width", errorText), 0);
  ASSERT_EQ(Compile("width*height"), 1) << errorText;
  ExpectCode({{vm::kMulCode, {Var("width"), Var("height")}, Wf(1)}});
  ASSERT_EQ(Compile("max(width, height), (width)*(height)"), 1) << errorText;
  for (const vm::Instruction& instruction : code->code) {
    EXPECT_NE(instruction.code, vm::kImageWidthCode);
    EXPECT_NE(instruction.code, vm::kImageHeightCode);
  }
  ASSERT_EQ(Compile("width=3, define(\"height\", 4), width+height"), 1) << errorText;
  vm::RunResult result;
  ASSERT_EQ(vm::RunCode(*machine, *code, &result, nullptr, errorText), 1) << errorText;
  EXPECT_EQ(result.number, 7.0);
  ASSERT_EQ(Compile("R(width-1, height-1)"), 1) << errorText;
  ExpectCode({{vm::kSubCode, {Var("width"), Num(1)}, Wf(1)},
              {vm::kSubCode, {Var("height"), Num(1)}, Wf(2)},
              {vm::kRedPixelCode, {Wf(1), Wf(2)}, Wf(3)}});
}

TEST_F(CompileTest, ANameLikeWidthBeforeAParenthesisIsStillRefused) {
  // Only width and height have a function form; other variables keep the old error.
  EXPECT_EQ(Compile("x(2)"), 0);
  EXPECT_STREQ(errorText, "変数や値の後ろが不正です");
  EXPECT_EQ(Compile("widths(2)"), 0);
}

TEST(CallOnlyRows, AreSeenByTheirCodeAndOverloadButNotByName) {
  const OpRow* row = FindRowByCode(vm::kImageWidthCode);
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(row->name, "width");
  EXPECT_EQ(SelectOverload("height", "f", 0), vm::kImageHeightCode);
  EXPECT_EQ(SelectOverload("R", "fff", 0), vm::kRedPixelCode);
  EXPECT_EQ(SelectOverload("R", "ffff", 0), 0);
  EXPECT_TRUE(IsOpRow(FindCallOnlyRow("height")));
  EXPECT_FALSE(IsOpRow(kOpRowCount + 1));
}

}  // namespace
}  // namespace pixmuta::lang::test
