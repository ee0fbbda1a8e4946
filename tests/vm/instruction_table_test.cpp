// What the prepared executor and the analysis of a filter take from the instruction table.
#include "vm/instruction_table.h"

#include <gtest/gtest.h>

#include "vm/math_value.h"

namespace pixmuta::vm {
namespace {

bool IsVariableKind(StepKind kind) {
  switch (kind) {
    case StepKind::kAssign:
    case StepKind::kAddAssign:
    case StepKind::kSubAssign:
    case StepKind::kMulAssign:
    case StepKind::kDivAssign:
    case StepKind::kPostInc:
    case StepKind::kPostDec:
    case StepKind::kPreInc:
    case StepKind::kPreDec: return true;
    case StepKind::kPixelRead:
    case StepKind::kImageRead:
    case StepKind::kImageSize:
    case StepKind::kInitNumber: PIXMUTA_STEPS_OUTSIDE_BLOCKS(PIXMUTA_STEP_CASE)
#define PIXMUTA_FAST_NAME(name) case StepKind::k##name:
#include "vm/fast_operations.def"
      return false;
  }
  return false;
}

TEST(InstructionTable, AFastVariableHandlerNamesTheOperandItChanges) {
  // A row with code 0 ends the table, so the walk needs no length.
  for (const InstructionRow* row = kInstructionTable; row->code != 0; ++row) {
    // kInstruction marks a row without a fast handler, and the rules below do not apply to it.
    if (row->fastKind == StepKind::kInstruction) continue;
    // Only numeric operations that read their operands alone have a fast handler.
    EXPECT_EQ(row->resultType, 'f') << row->code;
    EXPECT_TRUE(row->Has(kOperandsOnly)) << row->code;
    if (IsVariableKind(row->fastKind)) {
      // The index must be given because the variable's place depends on the operation: 0 for "=",
      // but 1 for the prefix "++", whose left operand is empty.
      EXPECT_GE(row->writtenOperand, 0) << row->code;
    } else {
      EXPECT_EQ(row->writtenOperand, -1) << row->code;
    }
  }
}

// The prepared executor finds the function of a kMath row by its code; abs and floor have
// handlers of their own.
TEST(InstructionTable, AFunctionHandlerKnowsItsFunction) {
  int functions = 0;
  for (const InstructionRow* row = kInstructionTable; row->code != 0; ++row) {
    // The starting value only initializes the variable; kind is looked at solely when found is
    // true.
    MathKind kind = MathKind::kAbs;
    const bool found = FindMathKind(row->code, kind);
    if (row->fastKind == StepKind::kMath) {
      ++functions;
      EXPECT_TRUE(found) << row->code;
    } else if (found) {
      // A function that can be looked up but is not run as kMath must be one of the two with
      // handlers of their own.
      EXPECT_TRUE(kind == MathKind::kAbs || kind == MathKind::kFloor) << row->code;
    }
  }
  // The fixed count catches a row that loses its kMath kind, which the checks in the loop could
  // let pass. Adding or removing such a function means changing this number.
  EXPECT_EQ(functions, 16);
}

TEST(InstructionTable, DescribesTheOperationsAsTheyAre) {
  struct Case {
    OpCode code;
    const char* text;
    char resultType;
    std::uint8_t traits;
    StepKind fastKind;
    int writtenOperand;
  } cases[] = {
      {kAddCode, "+", 'f', kOperandsOnly, StepKind::kAdd, -1},
      {kStrAddAssignCode, "+=", 's', kOperandsOnly | kReadsWritten, StepKind::kInstruction, 0},
      {kAssignCode, "=", 'f', kOperandsOnly | kFailsOnStorageOnly, StepKind::kAssign, 0},
      {kPreIncCode, "++", 'f', kOperandsOnly | kReadsWritten, StepKind::kPreInc, 1},
      {kModFunctionCode, "mod", 'f', kOperandsOnly, StepKind::kMod, -1},
      {kStrlenCode, "strlen", 'f', kOperandsOnly | kFailsOnStorageOnly, StepKind::kInstruction, -1},
      {kRandCode, "rand", 'f', 0, StepKind::kInstruction, -1},
      {kDefuncCode, "defunc", 'f', 0, StepKind::kInstruction, -1},
      {kGetdateCode, "getdate", 's', 0, StepKind::kInstruction, -1},
      {kGreenPixelCode, "G", 'f', kReadsPixels, StepKind::kInstruction, -1},
      {kSqrtCode, "sqrt", 'f', kOperandsOnly, StepKind::kMath, -1},
      {kAcosCode, "acos", 'f', kOperandsOnly, StepKind::kMath, -1},
      {kHypotCode, "hypot", 'f', kOperandsOnly, StepKind::kHypot, -1},
  };
  for (const Case& c : cases) {
    const InstructionRow* row = FindInstruction(c.code);
    ASSERT_NE(row, nullptr) << c.code;
    EXPECT_EQ(row->code, c.code);
    EXPECT_STREQ(row->text, c.text) << c.code;
    EXPECT_EQ(row->resultType, c.resultType) << c.code;
    EXPECT_EQ(row->traits, c.traits) << c.code;
    EXPECT_EQ(row->fastKind, c.fastKind) << c.code;
    EXPECT_EQ(row->writtenOperand, c.writtenOperand) << c.code;
  }
}

}  // namespace
}  // namespace pixmuta::vm
