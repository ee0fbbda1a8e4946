/*
 * Checks which variables a filter machine starts with and what readying a used machine changes.
 * NewFilterMachine gives a machine whose numeric table holds the expected names at value 0.
 * ReadyForFilters brings a used machine back to that table and leaves its string variables,
 * macros, slots, stacks and random state as they were. Both tests compare the table through the
 * same helper.
 */
#include "filter/filter_machine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace pixmuta::filter {
namespace {

// The numeric variables a machine ready for filters holds, in the order of their indexes
// from 1.
constexpr const char* kExpectedNames[] = {
    "x", "y", "r", "g", "b", "width", "height", "left", "right", "top", "bottom",
    "a", "c", "d", "e", "f", "h",     "i",      "j",    "k",     "l",   "m",
    "n", "o", "p", "q", "s", "t",     "u",      "v",    "w",     "z",
};
constexpr int kExpectedCount = sizeof kExpectedNames / sizeof kExpectedNames[0];

// Names are matched by position as well as spelling: kExpectedNames[0], "x", has to sit at index
// 1, so reordering the predefined variables fails here.
void ExpectPredefinedVariablesOnly(const vm::Machine& machine) {
  EXPECT_STREQ(machine.numVars[0].name, "");  // index 0 is never a variable
  for (int i = 0; i < kExpectedCount; ++i) {
    EXPECT_STREQ(machine.numVars[i + 1].name, kExpectedNames[i]) << i + 1;
    EXPECT_EQ(machine.numVars[i + 1].value, 0.0) << kExpectedNames[i];
  }
  // The 32 names fill indexes 1 to 32, and the slots from 33 on must be blank and zero. This is
  // what catches a leftover variable of an earlier use.
  for (int i = kExpectedCount + 1; i < vm::kNumVarCount; ++i) {
    EXPECT_STREQ(machine.numVars[i].name, "") << i;
    EXPECT_EQ(machine.numVars[i].value, 0.0) << i;
  }
}

TEST(FilterMachine, ANewMachineHoldsThePredefinedVariablesAtZero) {
  const auto machine = NewFilterMachine();
  ASSERT_NE(machine, nullptr);
  ExpectPredefinedVariablesOnly(*machine);
  EXPECT_STREQ(machine->strVars[1].name, "");
  EXPECT_STREQ(machine->macros[1].name, "");
  EXPECT_EQ(machine->numStackCount, 0);
  EXPECT_EQ(machine->strStackCount, 0);
  EXPECT_EQ(machine->randState, 1u);
}

TEST(FilterMachine, ReadyingAUsedMachineResetsOnlyItsNumericVariables) {
  auto machine = NewFilterMachine();
  machine->numVars[1].value = 12.5;  // x
  machine->numVars[20].value = -3;   // k
  // Index 40 lies beyond the predefined names, so readying has to remove this variable, not just
  // zero it.
  std::strcpy(machine->numVars[40].name, "extra");
  machine->numVars[40].value = 7;
  std::strcpy(machine->strVars[1].name, "label");
  std::strcpy(machine->strVars[1].value, "kept");
  std::strcpy(machine->macros[1].name, "twice");
  std::strcpy(machine->macros[1].body, "$1*2");
  machine->macros[1].argCount = 1;
  machine->wf[3] = 9;
  machine->numStack[0] = 4.25;
  machine->numStackCount = 1;
  machine->randState = 99;

  ReadyForFilters(*machine);

  ExpectPredefinedVariablesOnly(*machine);
  EXPECT_STREQ(machine->strVars[1].name, "label");
  EXPECT_STREQ(machine->strVars[1].value, "kept");
  EXPECT_STREQ(machine->macros[1].name, "twice");
  EXPECT_STREQ(machine->macros[1].body, "$1*2");
  EXPECT_EQ(machine->macros[1].argCount, 1);
  EXPECT_EQ(machine->wf[3], 9.0);
  EXPECT_EQ(machine->numStackCount, 1);
  EXPECT_EQ(machine->numStack[0], 4.25);
  EXPECT_EQ(machine->randState, 99u);
}

}  // namespace
}  // namespace pixmuta::filter
