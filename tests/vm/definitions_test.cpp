/*
 * Checks the instructions behind define and defunc by running them directly and then looking the
 * name up in the machine's tables. One fixture works on a machine with the predefined variables;
 * the other starts from a bare one, to show what depends on the language being installed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lang/compiler.h"
#include "lang/predefined_variables.h"
#include "machine_fixture.h"
#include "vm/name_tables.h"
#include "vm/op_codes.h"

namespace pixmuta::vm {
namespace {

using test::Arg;
using test::Wf;

// After this setup sin is refused as a variable name and defunc works, neither of which holds for
// the bare machine further down.
class DefinitionsTest : public test::MachineTest {
 protected:
  void SetUp() override { lang::DefinePredefinedVariables(*machine); }
};

// The work cell receives 1 for success, not the defined value, which is read back from the
// variable itself. A lookup result of 0 means the name was not found.
TEST_F(DefinitionsTest, DefineCreatesOrAssignsVariables) {
  ASSERT_TRUE(Execute(kDefineNumCode, std::vector<Arg>{"k", 2}, Wf(1)));
  EXPECT_EQ(machine->wf[1], 1);
  const ValueRef k = vm::FindNumVar(*machine, "k", errorText);
  ASSERT_NE(k, 0);
  EXPECT_EQ(machine->numVars[IndexOf(k)].value, 2);

  ASSERT_TRUE(Execute(kDefineNumCode, std::vector<Arg>{"speed", 7.5}, Wf(1)));
  const ValueRef speed = vm::FindNumVar(*machine, "speed", errorText);
  ASSERT_NE(speed, 0);
  EXPECT_EQ(machine->numVars[IndexOf(speed)].value, 7.5);

  ASSERT_TRUE(Execute(kDefineStrCode, std::vector<Arg>{"title", "abc"}, Wf(1)));
  EXPECT_EQ(machine->wf[1], 1);
  const ValueRef title = vm::FindStrVar(*machine, "title", errorText);
  ASSERT_NE(title, 0);
  EXPECT_STREQ(machine->strVars[IndexOf(title)].value, "abc");
}

// sin is refused as a numeric name, and x cannot become a string because it is already a numeric
// variable. The -1 shows that a failed define stores no result.
TEST_F(DefinitionsTest, DefineFailsWithTheNameTablesMessage) {
  machine->wf[1] = -1;
  EXPECT_FALSE(Execute(kDefineNumCode, std::vector<Arg>{"sin", 2}, Wf(1)));
  EXPECT_STREQ(errorText, "名前 sin は数値変数名ではありません");
  EXPECT_FALSE(Execute(kDefineStrCode, std::vector<Arg>{"x", "t"}, Wf(1)));
  EXPECT_STREQ(errorText, "名前 x は文字列変数名ではありません");
  EXPECT_EQ(machine->wf[1], -1);
}

// The body is kept as written, with $1 not yet replaced. A second defunc of the same name is
// refused even though its body differs.
TEST_F(DefinitionsTest, DefuncStoresAMacroOrGivesItsMessage) {
  ASSERT_TRUE(Execute(kDefuncCode, std::vector<Arg>{"sq", "$1*$1"}, Wf(1))) << errorText;
  EXPECT_EQ(machine->wf[1], 1);
  const int index = vm::FindMacro(*machine, "sq", errorText);
  ASSERT_NE(index, 0);
  EXPECT_STREQ(machine->macros[index].body, "$1*$1");

  EXPECT_FALSE(Execute(kDefuncCode, std::vector<Arg>{"sq", "1"}, Wf(1)));
  EXPECT_STREQ(errorText, "名前 sq は既に使われています");
}

// A machine the language has not set up: define knows no names but the machine's own.
using BareDefinitionsTest = test::MachineTest;

// Without the language sin is a free name and becomes a numeric variable holding 2. That in turn
// blocks it as a string name. defunc fails, leaving both the result cell and the macro table as
// they were.
TEST_F(BareDefinitionsTest, DefineReservesOnlyTheMachinesNamesAndDefuncFails) {
  ASSERT_EQ(machine->language, nullptr);
  ASSERT_TRUE(Execute(kDefineNumCode, std::vector<Arg>{"sin", 2}, Wf(1))) << errorText;
  const ValueRef sin = FindNumVar(*machine, "sin", errorText);
  ASSERT_NE(sin, 0);
  EXPECT_EQ(machine->numVars[IndexOf(sin)].value, 2);
  EXPECT_FALSE(Execute(kDefineStrCode, std::vector<Arg>{"sin", "t"}, Wf(1)));
  EXPECT_STREQ(errorText, "名前 sin は文字列変数名ではありません");

  machine->wf[1] = -1;
  EXPECT_FALSE(Execute(kDefuncCode, std::vector<Arg>{"sq", "$1*$1"}, Wf(1)));
  EXPECT_STREQ(errorText, "サポートしていない命令が含まれています");
  EXPECT_EQ(machine->wf[1], -1);
  EXPECT_EQ(FindMacro(*machine, "sq", errorText), 0);
}

// The compiled code is not run; what matters is that CompileExpression sets machine->language. The
// same define of sin that succeeds on a bare machine must then fail, and defunc must work.
TEST_F(BareDefinitionsTest, CompilingInstallsTheLanguage) {
  auto compiled = std::make_unique<ExecCode>();
  ASSERT_TRUE(lang::CompileExpression(*machine, "1", *compiled, errorText)) << errorText;
  ASSERT_NE(machine->language, nullptr);
  EXPECT_FALSE(Execute(kDefineNumCode, std::vector<Arg>{"sin", 2}, Wf(1)));
  EXPECT_STREQ(errorText, "名前 sin は数値変数名ではありません");
  ASSERT_TRUE(Execute(kDefuncCode, std::vector<Arg>{"sq", "$1*$1"}, Wf(1))) << errorText;
  EXPECT_NE(FindMacro(*machine, "sq", errorText), 0);
}

}  // namespace
}  // namespace pixmuta::vm
