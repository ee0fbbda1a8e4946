/*
 * Checks how operand references resolve against a machine and its code. Two tests fill slots,
 * variables and constants and read them back through NumValue and StrValue; the third asks
 * SlotAddress where a result may be written. The fixture builds a new Machine and ExecCode for
 * each test, so nothing stored by one is seen by another.
 */
#include "vm/value_access.h"

#include <gtest/gtest.h>

#include <memory>

#include "hand_code.h"

namespace pixmuta::vm {
namespace {

using test::NumConstRef;
using test::StrConstRef;

class ValueAccessTest : public ::testing::Test {
 protected:
  std::unique_ptr<Machine> machine = std::make_unique<Machine>();
  std::unique_ptr<ExecCode> code = std::make_unique<ExecCode>();
};

TEST_F(ValueAccessTest, NumbersResolveFromSlotsConstantsAndVariables) {
  machine->wf[7] = 1.5;
  machine->numVars[3].value = -4.0;
  const ValueRef constant = NumConstRef(*code, 2, 9.25);

  EXPECT_EQ(NumValue(*machine, test::Wf(7), *code), 1.5);
  EXPECT_EQ(NumValue(*machine, constant, *code), 9.25);
  EXPECT_EQ(NumValue(*machine, test::NumVarRef(3), *code), -4.0);
  // Strings, the absent operand and indexes past the tables read as 0.
  EXPECT_EQ(NumValue(*machine, test::Ws(7), *code), 0.0);
  EXPECT_EQ(NumValue(*machine, NoOperand, *code), 0.0);
  EXPECT_EQ(NumValue(*machine, test::Wf(0xFFF), *code), 0.0);
  EXPECT_EQ(NumValue(*machine, MakeRef(kNumConstTag, 50), *code), 0.0);
}

TEST_F(ValueAccessTest, TextsResolveFromSlotsConstantsAndVariables) {
  std::strcpy(machine->ws[4], "slot");
  std::strcpy(machine->strVars[2].value, "var");
  const ValueRef constant = StrConstRef(*code, 1, "const");

  EXPECT_STREQ(StrValue(*machine, test::Ws(4), *code), "slot");
  EXPECT_STREQ(StrValue(*machine, constant, *code), "const");
  EXPECT_STREQ(StrValue(*machine, test::StrVarRef(2), *code), "var");
  // The wrong kind or a bad index gives a null pointer, not an empty text, so callers can tell a
  // missing text from an empty one.
  EXPECT_EQ(StrValue(*machine, test::Wf(4), *code), nullptr);
  EXPECT_EQ(StrValue(*machine, NoOperand, *code), nullptr);
  EXPECT_EQ(StrValue(*machine, test::Ws(50), *code), nullptr);
  EXPECT_EQ(StrValue(*machine, MakeRef(kStrConstTag, 25), *code), nullptr);
}

TEST_F(ValueAccessTest, SlotAddressGivesWritableStorageOnly) {
  // Comparing addresses proves that the slot points at the machine's own storage, so a write
  // through it is seen by later reads. 99 and 49 are the last valid indexes.
  EXPECT_EQ(SlotAddress(*machine, test::Wf(99)).number, &machine->wf[99]);
  EXPECT_EQ(SlotAddress(*machine, test::Ws(49)).text, machine->ws[49]);
  EXPECT_EQ(SlotAddress(*machine, test::NumVarRef(5)).number, &machine->numVars[5].value);
  EXPECT_EQ(SlotAddress(*machine, test::StrVarRef(5)).text, machine->strVars[5].value);

  // Constants can be read but have no writable slot. Wf(100) and Ws(50) are the first indexes past
  // their tables.
  const ValueRef none[] = {
      MakeRef(kNumConstTag, 1), MakeRef(kStrConstTag, 1), NoOperand, test::Wf(100), test::Ws(50),
      test::NumVarRef(100),     test::StrVarRef(50),      0x2001};
  for (ValueRef ref : none) {
    const Slot slot = SlotAddress(*machine, ref);
    EXPECT_EQ(slot.number, nullptr) << std::hex << ref;
    EXPECT_EQ(slot.text, nullptr) << std::hex << ref;
  }
}

}  // namespace
}  // namespace pixmuta::vm
