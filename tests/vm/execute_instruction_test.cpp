/*
 * Checks single instructions through the fixture's Execute: what they store in the result slot,
 * and which codes or results are refused and with what message. Each test first puts a known value
 * where a wrong write would show.
 */
#include "vm/execute_instruction.h"

#include <gtest/gtest.h>

#include "machine_fixture.h"
#include "vm/op_codes.h"

namespace pixmuta::vm {
namespace {

using test::Wf;
using test::Ws;

class ExecuteInstructionTest : public test::MachineTest {};

TEST_F(ExecuteInstructionTest, CopyOperatorCopiesNumberStringOrZero) {
  machine->wf[1] = 42.0;
  ASSERT_TRUE(Execute(kCopyNumCode, {test::NumConstRef(*code, 1, 2.5), NoOperand}, Wf(1)));
  EXPECT_EQ(machine->wf[1], 2.5);

  ASSERT_TRUE(Execute(kCopyStrCode, {test::StrConstRef(*code, 1, "abc"), NoOperand}, Ws(2)));
  EXPECT_STREQ(machine->ws[2], "abc");

  // The slot starts at 7.0, so the zero checked below must have been written by the instruction.
  machine->wf[3] = 7.0;
  ASSERT_TRUE(Execute(kCopyNothingCode, {NoOperand, NoOperand}, Wf(3)));
  EXPECT_EQ(machine->wf[3], 0.0);
}

TEST_F(ExecuteInstructionTest, UnknownCodesFailAndLeaveTheIndex) {
  // The three pixel codes stand among the unknown ones: this path refuses them with the same
  // message.
  const std::uint16_t unknown[] = {
      1, 99, 1321, 29999, kRedPixelCode, kGreenPixelCode, kBluePixelCode};
  for (std::uint16_t op : unknown) {
    machine->wf[1] = 5.0;
    EXPECT_FALSE(Execute(op, {Wf(2), Wf(3)}, Wf(1))) << op;
    EXPECT_STREQ(errorText, "サポートしていない命令が含まれています") << op;
    EXPECT_EQ(machine->wf[1], 5.0) << op;
  }
}

TEST_F(ExecuteInstructionTest, ResultThatNamesNoStorageIsRefused) {
  // The operation and its operand stay the same throughout, so the refusal must come from the
  // result reference.
  const ValueRef badResults[] = {0x4001, NoOperand, Wf(100), Ws(50)};
  for (ValueRef result : badResults) {
    EXPECT_FALSE(Execute(kCopyNumCode, {Wf(2), NoOperand}, result)) << std::hex << result;
    EXPECT_STREQ(errorText, "サポートしていない命令が含まれています");
  }
}

TEST_F(ExecuteInstructionTest, NumberAimedAtTextSlotChangesNothingVisible) {
  std::strcpy(machine->ws[1], "keep");
  // The instruction still reports success; what is checked is that the slot's text survives.
  ASSERT_TRUE(Execute(kCopyNumCode, {test::NumConstRef(*code, 1, 3.0), NoOperand}, Ws(1)));
  EXPECT_STREQ(machine->ws[1], "keep");
}

}  // namespace
}  // namespace pixmuta::vm
