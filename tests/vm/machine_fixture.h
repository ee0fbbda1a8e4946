#pragma once
// A fresh machine and code for every test, and running one hand-built instruction.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "hand_code.h"
#include "vm/error_text.h"
#include "vm/execute_instruction.h"

namespace pixmuta::vm::test {

class MachineTest : public ::testing::Test {
 protected:
  // Writes the instruction at index 0 and executes it; returns the success flag and checks
  // that the index moved on success only.
  int Execute(std::uint16_t op, std::initializer_list<ValueRef> operands, ValueRef result) {
    SetInstruction(*code, 0, op, operands, result);
    int index = 0;
    errorText[0] = '\0';
    const int ok = ExecuteInstruction(*machine, *code, index, errorText);
    EXPECT_EQ(index, ok ? 1 : 0);
    return ok;
  }

  std::unique_ptr<Machine> machine = std::make_unique<Machine>();
  std::unique_ptr<ExecCode> code = std::make_unique<ExecCode>();
  char errorText[kErrorTextSize] = {};
};

}  // namespace pixmuta::vm::test
