#include "lang/compiler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "compile_fixture.h"
#include "lang/macro_definition.h"
#include "vm/op_codes.h"
#include "vm/run_code.h"

namespace pixmuta::lang::test {
namespace {

TEST(ResetExecCode, ClearsEveryFieldOfPoolsAndInstructions) {
  auto code = std::make_unique<vm::ExecCode>();
  for (auto& entry : code->numConsts) entry = {vm::kUsedFlag, 9.5};
  for (auto& entry : code->strConsts) {
    entry.used = vm::kUsedFlag;
    std::memset(entry.text, 'q', sizeof entry.text);
  }
  for (auto& instruction : code->code) {
    instruction.code = vm::kAssignCode;
    for (auto& op : instruction.operands) op = 0x8001;
    instruction.result = 7;
  }
  ResetExecCode(*code);
  for (const auto& entry : code->numConsts) {
    EXPECT_EQ(entry.used, 0);
    EXPECT_EQ(entry.value, 0.0);
  }
  for (const auto& entry : code->strConsts) {
    EXPECT_EQ(entry.used, 0);
    for (char c : entry.text) ASSERT_EQ(c, '\0');
  }
  for (const auto& instruction : code->code) {
    EXPECT_EQ(instruction.code, 0);
    for (auto op : instruction.operands) EXPECT_EQ(op, 0);
    EXPECT_EQ(instruction.result, 0);
  }
}

TEST_F(CompileTest, LeavesNothingOfAnEarlierExpression) {
  ASSERT_EQ(Compile("str+\"abc\", 1+2, if(x, 3, 4)"), 1) << errorText;
  ASSERT_EQ(Compile("y"), 1) << errorText;
  for (int i = 0; i < vm::kNumConstCount; ++i) EXPECT_EQ(code->numConsts[i].used, 0) << i;
  for (int i = 0; i < vm::kStrConstCount; ++i) {
    EXPECT_EQ(code->strConsts[i].used, 0) << i;
    EXPECT_STREQ(code->strConsts[i].text, "") << i;
  }
  // The work slots start again from the lowest, too.
  ExpectCode({{vm::kCopyNumCode, {Var("y"), kNo}, Wf(1)}});
}

// The first three texts each hold an error for a later step as well, which shows the order.
// "two(1) x" also has too few arguments for the macro, and "two(1)+(- -x)" also has a double minus
// that code generation refuses. The last text passes the expansion, so there the minus is
// reported.
TEST_F(CompileTest, ReportsTheFirstFailingStepOnly) {
  ASSERT_NE(DefineMacro(*machine, "two", "$2", errorText), 0) << errorText;
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      // the tokenizer stops before anything is checked
      {"x y & z", "処理不可能な演算子が含まれています"},
      // the first check comes before the expansion
      {"two(1) x", " ) の後ろが不正です"},
      // the expansion comes before code generation
      {"two(1)+(- -x)", "マクロ関数の引数の数が異なります"},
      {"two(1, - -x)", "オペレータ - が処理できません"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Compile(c.text), 0) << c.text;
    EXPECT_STREQ(errorText, c.message) << c.text;
  }
}

TEST_F(CompileTest, ExpandsMacrosBeforeGeneratingCode) {
  ASSERT_NE(DefineMacro(*machine, "sq", "$1*$1", errorText), 0) << errorText;
  ASSERT_EQ(Compile("sq(x)"), 1) << errorText;
  ExpectCode({{vm::kMulCode, {Var("x"), Var("x")}, Wf(1)}});
}

// Constructs whose parts are only copies run without any arithmetic.
TEST_F(CompileTest, CompiledConstructsRun) {
  struct Case {
    const char* text;
    double number;
  } cases[] = {
      {"if(\"\", 1, 2)", 2.0}, {"if(\"a\", 1, 2)", 1.0}, {"if(0, 5, if(1, 8, 9))", 8.0},
      {"while(0, 5)", 0.0},    {"1 if(0, 2, 3)", 3.0},   {"let(4, 6)", 6.0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Compile(c.text), 1) << c.text << ": " << errorText;
    // while(0, 5) gives 0 because its body never runs and the final copy reads the slot as kInit
    // left it; let gives the value of its last argument.
    vm::RunResult result;
    ASSERT_EQ(vm::RunCode(*machine, *code, &result, nullptr, errorText), 1)
        << c.text << ": " << errorText;
    EXPECT_EQ(result.type, vm::kNumSlotTag) << c.text;
    EXPECT_EQ(result.number, c.number) << c.text;
  }
  // Both branches are strings, as an if with mixed types does not compile. A string result leaves
  // the number at 0.
  ASSERT_EQ(Compile("if(1, [ok], \"no\")"), 1) << errorText;
  vm::RunResult result;
  ASSERT_EQ(vm::RunCode(*machine, *code, &result, nullptr, errorText), 1) << errorText;
  EXPECT_EQ(result.type, vm::kStrSlotTag);
  EXPECT_EQ(result.number, 0.0);
  EXPECT_STREQ(result.text, "ok");
}

}  // namespace
}  // namespace pixmuta::lang::test
