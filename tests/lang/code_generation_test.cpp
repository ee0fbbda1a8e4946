#include "lang/code_generation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile_fixture.h"
#include "lang/instruction_emit.h"
#include "lang/work_slots.h"
#include "vm/exec_code.h"
#include "vm/op_codes.h"

namespace pixmuta::lang::test {
namespace {

// Predefined variables (indexes in their order of definition) and the string variable.
constexpr std::uint16_t kX = 0x8001, kA = 0x800C, kC = 0x800D, kStr = 0x9001;
// Constants, numbered in the order the expression first writes them.
constexpr std::uint16_t C(int n) { return vm::MakeRef(vm::kNumConstTag, n); }
constexpr std::uint16_t S(int n) { return vm::MakeRef(vm::kStrConstTag, n); }

TEST_F(CompileTest, WorkedExampleForLoop) {
  ASSERT_EQ(Compile("for(i=0, i<3, i++, i)"), 1) << errorText;
  const std::uint16_t i = Var("i");
  ExpectCode({
      {vm::kInitCode, {Wf(3)}, 0},
      {vm::kAssignCode, {i, Num(0)}, Wf(1)},
      {vm::kLessCode, {i, Num(3)}, Wf(2)},
      {vm::kIfCode, {Wf(2), 4, 7}, 0},
      {vm::kCopyNumCode, {i, kNo}, Wf(3)},
      {vm::kPostIncCode, {i, kNo}, Wf(4)},
      {vm::kGotoCode, {2}, 0},
      {vm::kCopyNumCode, {Wf(3)}, Wf(5)},
  });
}

TEST_F(CompileTest, WorkedExampleNestedIf) {
  ASSERT_EQ(Compile("if(0, 5, if(1, 8, 9))"), 1) << errorText;
  ExpectCode({
      {vm::kCopyNumCode, {Num(0), kNo}, Wf(1)},
      {vm::kIfCode, {Wf(1), 2, 4}, 0},
      {vm::kCopyNumCode, {Num(5), kNo}, Wf(2)},
      {vm::kGotoCode, {10}, 0},
      {vm::kCopyNumCode, {Num(1), kNo}, Wf(3)},
      {vm::kIfCode, {Wf(3), 6, 8}, 0},
      {vm::kCopyNumCode, {Num(8), kNo}, Wf(4)},
      {vm::kGotoCode, {9}, 0},
      {vm::kCopyNumCode, {Num(9), kNo}, Wf(4)},
      {vm::kCopyNumCode, {Wf(4)}, Wf(2)},
      {vm::kCopyNumCode, {Wf(2)}, Wf(7)},
  });
}

TEST_F(CompileTest, GeneratesInstructionSequences) {
  struct Case {
    const char* text;
    std::vector<Expected> code;
  } cases[] = {
      // unary minus (level 1) before ^ (level 2)
      {"-2^2", {{vm::kNegateCode, {kNo, C(1)}, Wf(1)}, {vm::kPowCode, {Wf(1), C(1)}, Wf(2)}}},
      // every level associates to the left
      {"2-3-4", {{vm::kSubCode, {C(1), C(2)}, Wf(1)}, {vm::kSubCode, {Wf(1), C(3)}, Wf(2)}}},
      {"2^3^2", {{vm::kPowCode, {C(1), C(2)}, Wf(1)}, {vm::kPowCode, {Wf(1), C(1)}, Wf(2)}}},
      {"2+3*4", {{vm::kMulCode, {C(2), C(3)}, Wf(1)}, {vm::kAddCode, {C(1), Wf(1)}, Wf(2)}}},
      {"(2+3)*4", {{vm::kAddCode, {C(1), C(2)}, Wf(1)}, {vm::kMulCode, {Wf(1), C(3)}, Wf(2)}}},
      {"a--c", {{vm::kAddCode, {kA, kC}, Wf(1)}}},
      {"a++", {{vm::kPostIncCode, {kA, kNo}, Wf(1)}}},
      {"a - -a", {{vm::kNegateCode, {kNo, kA}, Wf(1)}, {vm::kSubCode, {kA, Wf(1)}, Wf(2)}}},
      {"-(-a)", {{vm::kNegateCode, {kNo, kA}, Wf(1)}, {vm::kNegateCode, {kNo, Wf(1)}, Wf(2)}}},
      {"str+\"t\"", {{vm::kStrAddCode, {kStr, S(1)}, Ws(1)}}},
      // calls: arguments in order, an empty list is one empty operand
      {"max(1,2,3)", {{vm::kMaxCode, {C(1), C(2), C(3)}, Wf(1)}}},
      {"rand()", {{vm::kRandCode, {kNo}, Wf(1)}}},
      {"sin(cos(x))", {{vm::kCosCode, {kX}, Wf(1)}, {vm::kSinCode, {Wf(1)}, Wf(2)}}},
      // the parenthesised assignment runs before the call
      {"sin(a)+(a=3)",
       {{vm::kAssignCode, {kA, C(1)}, Wf(1)},
        {vm::kSinCode, {kA}, Wf(2)},
        {vm::kAddCode, {Wf(2), Wf(1)}, Wf(3)}}},
      // the construct runs before the assignment
      {"(a=3)+if(a>0,1,2)",
       {{vm::kGreaterCode, {kA, C(2)}, Wf(1)},
        {vm::kIfCode, {Wf(1), 2, 4}, 0},
        {vm::kCopyNumCode, {C(3), kNo}, Wf(2)},
        {vm::kGotoCode, {5}, 0},
        {vm::kCopyNumCode, {C(4), kNo}, Wf(2)},
        {vm::kCopyNumCode, {Wf(2)}, Wf(4)},
        {vm::kAssignCode, {kA, C(1)}, Wf(5)},
        {vm::kAddCode, {Wf(5), Wf(4)}, Wf(6)}}},
      // a bare operand is copied; an empty expression copies nothing
      {"x", {{vm::kCopyNumCode, {kX, kNo}, Wf(1)}}},
      {"str", {{vm::kCopyStrCode, {kStr, kNo}, Ws(1)}}},
      {"", {{vm::kCopyNothingCode, {kNo, kNo}, Wf(1)}}},
      {"let()", {{vm::kCopyNothingCode, {kNo, kNo}, Wf(1)}}},
      // numeric and string slots share their flags
      {"x, str", {{vm::kCopyNumCode, {kX, kNo}, Wf(1)}, {vm::kCopyStrCode, {kStr, kNo}, Ws(2)}}},
      {"a=1, c=2, a+c",
       {{vm::kAssignCode, {kA, C(1)}, Wf(1)},
        {vm::kAssignCode, {kC, C(2)}, Wf(2)},
        {vm::kAddCode, {kA, kC}, Wf(3)}}},
      {"a=1,,2",
       {{vm::kAssignCode, {kA, C(1)}, Wf(1)},
        {vm::kCopyNothingCode, {kNo, kNo}, Wf(2)},
        {vm::kCopyNumCode, {C(2), kNo}, Wf(3)}}},
      // a blanked group's comma separates pieces of the enclosing group
      {"a=(1,2)", {{vm::kAssignCode, {kA, C(1)}, Wf(1)}}},
      // an operand that no operator binds generates nothing
      {"1 if(c,2,3)",
       {{vm::kCopyNumCode, {kC, kNo}, Wf(1)},
        {vm::kIfCode, {Wf(1), 2, 4}, 0},
        {vm::kCopyNumCode, {C(2), kNo}, Wf(2)},
        {vm::kGotoCode, {5}, 0},
        {vm::kCopyNumCode, {C(3), kNo}, Wf(2)},
        {vm::kCopyNumCode, {Wf(2)}, Wf(4)}}},
      {"if(\"\",1,2)",
       {{vm::kCopyStrCode, {S(1), kNo}, Ws(1)},
        {vm::kIfCode, {Ws(1), 2, 4}, 0},
        {vm::kCopyNumCode, {C(1), kNo}, Wf(2)},
        {vm::kGotoCode, {5}, 0},
        {vm::kCopyNumCode, {C(2), kNo}, Wf(2)},
        {vm::kCopyNumCode, {Wf(2)}, Wf(4)}}},
      {"while(0,5)",
       {{vm::kInitCode, {Wf(2)}, 0},
        {vm::kCopyNumCode, {C(1), kNo}, Wf(1)},
        {vm::kIfCode, {Wf(1), 3, 5}, 0},
        {vm::kCopyNumCode, {C(2), kNo}, Wf(2)},
        {vm::kGotoCode, {1}, 0},
        {vm::kCopyNumCode, {Wf(2)}, Wf(3)}}},
      {"let(a=1, a+1)", {{vm::kAssignCode, {kA, C(1)}, Wf(1)}, {vm::kAddCode, {kA, C(1)}, Wf(2)}}},
      {"for(,0,,)",
       {{vm::kInitCode, {Wf(3)}, 0},
        {vm::kCopyNothingCode, {kNo, kNo}, Wf(1)},
        {vm::kCopyNumCode, {C(1), kNo}, Wf(2)},
        {vm::kIfCode, {Wf(2), 4, 7}, 0},
        {vm::kCopyNothingCode, {kNo, kNo}, Wf(3)},
        {vm::kCopyNothingCode, {kNo, kNo}, Wf(4)},
        {vm::kGotoCode, {2}, 0},
        {vm::kCopyNumCode, {Wf(3)}, Wf(5)}}},
  };
  for (const Case& c : cases) {
    code = std::make_unique<vm::ExecCode>();
    ASSERT_EQ(Compile(c.text), 1) << c.text << ": " << errorText;
    ExpectCode(c.code, c.text);
  }
}

// The separator goes in front of each part but the first: Repeat("x", 3, ",") gives "x,x,x", which
// is five tokens.
std::string Repeat(const std::string& part, int times, const std::string& between) {
  std::string text;
  for (int i = 0; i < times; ++i) text += (i > 0 ? between : "") + part;
  return text;
}

// An instruction holds up to six operands. max with six arguments therefore passes the collecting
// and fails because no form of max fits, while a seventh argument is refused by the count alone,
// with a different message.
TEST_F(CompileTest, FailsWithEachMessageOfCodeGeneration) {
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"- -a", "オペレータ - が処理できません"},
      {"! !a", "オペレータ ! が処理できません"},
      {"a=b=3", "オペレータ = が処理できません"},
      {"2^=3", "オペレータ ^= が処理できません"},
      {"x add str", "オペレータ add が処理できません"},
      {"+", "オペレータ + が処理できません"},
      {"(x+)*2", "オペレータ + が処理できません"},
      {"pop(3)", "オペレータ pop が処理できません"},
      {"max()", "オペレータ max が処理できません"},
      {"max(1,2,3,4,5,6)", "オペレータ max が処理できません"},
      {"max(1,2,3,4,5,6,7)", "引数が多すぎます"},
      {"for(1,2,3)", "関数 for の引数の数が異なります"},
      {"for(1,2,3,4,5)", "関数 for の引数の数が異なります"},
      {"while(1)", "関数 while の引数の数が異なります"},
      {"if(1,2)", "関数 if の引数の数が異なります"},
      {"if(1,2,\"a\")", "ifの２式のデータタイプが異なります"},
      {"if(1,str,2)", "ifの２式のデータタイプが異なります"},
      {"let(1,2,3,4,5,6,7,8,9,10,11)", "関数の引数が多すぎます"},
      // 300 tokens, and the last segment needs an output operator
      {"-x," + Repeat("x", 149, ","), "作業領域が足りません"},
      // the 100th value needs a 100th numeric slot
      {Repeat("x", 101, "+"), "数値の実行領域が足りません"},
      // 49 numeric slots taken leave no string slot
      {Repeat("x", 50, "+") + ", str", "文字列の実行領域が足りません"},
      // 17 constructs of six instructions each need more than 100 places
      {Repeat("if(x,x,x)", 17, ","), "実行コード領域が足りません"},
      // 96 + 4 instructions fill every place, so the construct has no value
      {Repeat("if(x,x,x)", 16, ",") + ",let(x,x,x,x)", "実行コードの終端が見つかりません"},
  };
  for (const Case& c : cases) {
    code = std::make_unique<vm::ExecCode>();
    EXPECT_EQ(Compile(c.text), 0) << c.text;
    EXPECT_STREQ(errorText, c.message) << c.text;
  }
}

TEST_F(CompileTest, AcceptsTheLargestCodes) {
  // 99 numeric slots, and 16 constructs + 3 instructions = 99 places.
  const std::string cases[] = {
      Repeat("x", 100, "+"),
      Repeat("if(x,x,x)", 16, ",") + ",let(x,x,x)",
  };
  for (const std::string& text : cases) {
    code = std::make_unique<vm::ExecCode>();
    EXPECT_EQ(Compile(text), 1) << text << ": " << errorText;
    // Both texts give 99 instructions, at indexes 0 to 98. Index 99 has to stay empty, because a
    // code of 0 marks the end of the program.
    EXPECT_NE(code->code[98].code, 0) << text;
    EXPECT_EQ(code->code[99].code, 0) << text;
  }
}

TEST_F(CompileTest, NestsConstructsAsDeepAsTheTokenLimitAllows) {
  // 99 nested lets and one operand: 298 tokens, each level generated by its own call.
  const int depth = 99;
  const std::string text = Repeat("let(", depth, "") + "x" + std::string(depth, ')');
  ASSERT_EQ(Compile(text), 1) << errorText;
  ExpectCode({{vm::kCopyNumCode, {kX, kNo}, Wf(1)}});
}

// Numeric and string slots draw from one sequence of numbers, so the type changes only the tag and
// the upper limit: 49 for strings, 99 for numbers. Code that takes many numeric slots first can
// thus use up the strings' share.
TEST(AllocWorkSlot, GivesTheLowestFreeSlotOfEachType) {
  WorkSlotMap slots;
  char errorText[vm::kErrorTextSize] = {};
  EXPECT_EQ(AllocWorkSlot('f', slots, errorText), Wf(1));
  EXPECT_EQ(AllocWorkSlot('s', slots, errorText), Ws(2));
  EXPECT_EQ(AllocWorkSlot('f', slots, errorText), Wf(3));
  for (int i = 4; i <= 49; ++i) ASSERT_EQ(AllocWorkSlot('s', slots, errorText), Ws(i));
  EXPECT_EQ(AllocWorkSlot('s', slots, errorText), 0);
  EXPECT_STREQ(errorText, "文字列の実行領域が足りません");
  // The refused string request took nothing, so number 50 goes to the next numeric request.
  for (int i = 50; i <= 99; ++i) ASSERT_EQ(AllocWorkSlot('f', slots, errorText), Wf(i));
  EXPECT_EQ(AllocWorkSlot('f', slots, errorText), 0);
  EXPECT_STREQ(errorText, "数値の実行領域が足りません");

  ClearWorkSlots(slots);
  EXPECT_EQ(AllocWorkSlot('f', slots, errorText), Wf(1));
  // The type letter is case-sensitive: 'f' and 's' are accepted, 'F' is refused even with slots
  // free.
  EXPECT_EQ(AllocWorkSlot('F', slots, errorText), 0);
  EXPECT_STREQ(errorText, "プログラムエラー");
}

TEST(EmitInstruction, PlacesInstructionsAtTheFirstEmptyIndex) {
  auto code = std::make_unique<vm::ExecCode>();
  WorkSlotMap slots;
  char errorText[vm::kErrorTextSize] = {};
  ASSERT_EQ(EmitInstruction(vm::kGotoCode, 5, 0, 0, slots, *code, errorText), 1);
  ASSERT_EQ(EmitInstruction(vm::kCopyStrCode, S(1), 0, 0, slots, *code, errorText), 1);
  EXPECT_EQ(code->code[0].code, vm::kGotoCode);
  EXPECT_EQ(code->code[0].operands[0], 5);
  EXPECT_EQ(code->code[0].result, 0);  // control instructions have no result
  EXPECT_EQ(code->code[1].operands[0], S(1));
  EXPECT_EQ(code->code[1].result, Ws(1));

  EXPECT_EQ(EmitInstruction(5, 0, 0, 0, slots, *code, errorText), 0);  // no row has code 5
  EXPECT_STREQ(errorText, "命令が見つかりません");

  for (int i = 0; i < 99; ++i) code->code[i].code = vm::kGotoCode;
  EXPECT_EQ(FindFreeInstruction(*code, errorText), 99);
  code->code[99].code = vm::kGotoCode;
  EXPECT_EQ(FindFreeInstruction(*code, errorText), -1);
  EXPECT_STREQ(errorText, "実行コード領域が足りません");
  EXPECT_EQ(EmitInstruction(vm::kGotoCode, 0, 0, 0, slots, *code, errorText), 0);
  EXPECT_EQ(code->code[100].code, 0);
}

TEST(CollectOperands, RefusesATokenThatIsNoOperation) {
  TokenSeq tokens;
  std::strcpy(tokens.kinds, "(F)");
  OperandList operands;
  char errorText[vm::kErrorTextSize] = {};
  EXPECT_EQ(CollectOperands(tokens, 0, 0, 2, operands, errorText), 0);
  // The text is compared byte by byte, and it ends in another dash character than the message
  // AllocWorkSlot gives for an unknown type.
  EXPECT_STREQ(errorText, "プログラムエラ－");
}

TEST(CollectOperands, TakesTheNearestLeftAndTheLastRightOperand) {
  // blanks are skipped; on the right every operand up to the next non-operand counts
  TokenSeq tokens;
  // The operator is at index 3 and the range is 0 to 9. To the left, the blanks at 2 and 1 are
  // skipped and F at 0 is taken. To the right, f at 5 is replaced by f at 7, and the * at 8 ends
  // the search, so F at 9 is left out although it is in range. Hence refs[1] is C(2), and last is
  // 7.
  std::strcpy(tokens.kinds, "F  * f f*F");
  tokens.values[0] = kA;
  tokens.values[5] = C(1);
  tokens.values[7] = C(2);
  OperandList operands;
  char errorText[vm::kErrorTextSize] = {};
  ASSERT_EQ(CollectOperands(tokens, 3, 0, 9, operands, errorText), 1);
  EXPECT_STREQ(operands.letters, "Ff");
  EXPECT_EQ(operands.refs[0], kA);
  EXPECT_EQ(operands.refs[1], C(2));
  EXPECT_EQ(operands.refs[2], 0);
  EXPECT_EQ(operands.first, 0);
  EXPECT_EQ(operands.last, 7);
}

}  // namespace
}  // namespace pixmuta::lang::test
