/*
 * Runs the push and pop operations through Execute and checks the result slot, the variable and
 * the message. Numbers and texts have separate stacks in the machine, and these keep their
 * contents between calls, so the order of the calls within a test matters. A test starts with a
 * new fixture and therefore with empty stacks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "machine_fixture.h"
#include "vm/op_codes.h"

namespace pixmuta::vm {
namespace {

using test::Arg;
using test::None;
using test::Wf;
using test::Ws;

class StackFunctionsTest : public test::MachineTest {};

// Both pushes come before both pops: the text pushed last does not hide the 3, because fpop looks
// at the number stack alone.
TEST_F(StackFunctionsTest, PushGivesItsValueAndFpopSpopGiveThePoppedOne) {
  ASSERT_TRUE(Execute(kPushNumCode, std::vector<Arg>{3}, Wf(1)));
  EXPECT_EQ(machine->wf[1], 3);
  ASSERT_TRUE(Execute(kPushStrCode, std::vector<Arg>{"abc"}, Ws(1)));
  EXPECT_STREQ(machine->ws[1], "abc");

  ASSERT_TRUE(Execute(kFpopCode, std::vector<Arg>{None()}, Wf(2)));
  EXPECT_EQ(machine->wf[2], 3);
  ASSERT_TRUE(Execute(kSpopCode, std::vector<Arg>{None()}, Ws(2)));
  EXPECT_STREQ(machine->ws[2], "abc");

  // The marker -1 replaces the 3 popped earlier, so an unchanged slot can be told from one written
  // again.
  machine->wf[2] = -1;
  EXPECT_FALSE(Execute(kFpopCode, std::vector<Arg>{None()}, Wf(2)));
  EXPECT_STREQ(errorText, "数値スタック領域は空です");
  EXPECT_EQ(machine->wf[2], -1);
  EXPECT_FALSE(Execute(kSpopCode, std::vector<Arg>{None()}, Ws(2)));
  EXPECT_STREQ(errorText, "文字列スタック領域は空です");
}

TEST_F(StackFunctionsTest, PopIntoAVariableGivesItsOldValue) {
  const ValueRef x = test::NumVarRef(1);
  const ValueRef s = test::StrVarRef(1);
  machine->numVars[1].value = 1;
  std::strcpy(machine->strVars[1].value, "old");
  ASSERT_TRUE(Execute(kPushNumCode, std::vector<Arg>{5}, Wf(1)));
  ASSERT_TRUE(Execute(kPushStrCode, std::vector<Arg>{"new"}, Ws(1)));

  // The result slot receives the 1 the variable held, and the popped 5 goes into the variable.
  ASSERT_TRUE(Execute(kPopNumVarCode, std::vector<Arg>{Arg::Ref(x)}, Wf(2)));
  EXPECT_EQ(machine->wf[2], 1);
  EXPECT_EQ(machine->numVars[1].value, 5);
  ASSERT_TRUE(Execute(kPopStrVarCode, std::vector<Arg>{Arg::Ref(s)}, Ws(2)));
  EXPECT_STREQ(machine->ws[2], "old");
  EXPECT_STREQ(machine->strVars[1].value, "new");

  // Empty stacks: the result already holds the old value, the variable is unchanged.
  EXPECT_FALSE(Execute(kPopNumVarCode, std::vector<Arg>{Arg::Ref(x)}, Wf(2)));
  EXPECT_STREQ(errorText, "数値スタック領域は空です");
  EXPECT_EQ(machine->wf[2], 5);
  EXPECT_EQ(machine->numVars[1].value, 5);
  EXPECT_FALSE(Execute(kPopStrVarCode, std::vector<Arg>{Arg::Ref(s)}, Ws(2)));
  EXPECT_STREQ(errorText, "文字列スタック領域は空です");
  EXPECT_STREQ(machine->strVars[1].value, "new");
}

TEST_F(StackFunctionsTest, FullStacksRefuseThePush) {
  // i runs from 0 to 18, so 19 numbers fit and the twentieth push is refused.
  for (int i = 0; i < 19; ++i) ASSERT_TRUE(Execute(kPushNumCode, std::vector<Arg>{i}, Wf(1)));
  EXPECT_FALSE(Execute(kPushNumCode, std::vector<Arg>{19}, Wf(1)));
  EXPECT_STREQ(errorText, "数値スタック領域が足りません");
  // The full number stack does not block texts: nine fit, and the tenth is refused.
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(Execute(kPushStrCode, std::vector<Arg>{"t"}, Ws(1)));
  EXPECT_FALSE(Execute(kPushStrCode, std::vector<Arg>{"t"}, Ws(1)));
  EXPECT_STREQ(errorText, "文字列スタック領域が足りません");
}

}  // namespace
}  // namespace pixmuta::vm
