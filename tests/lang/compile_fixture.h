#pragma once
// A machine with the predefined variables and a string variable "str", an ExecCode to
// compile into, and helpers to name variables, constants and expected instructions.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lang/compiler.h"
#include "lang/names.h"
#include "lang/predefined_variables.h"
#include "vm/error_text.h"
#include "vm/exec_code.h"
#include "vm/machine.h"

namespace pixmuta::lang::test {

constexpr std::uint16_t kNo = vm::NoOperand;
constexpr std::uint16_t Wf(int i) { return vm::MakeRef(vm::kNumSlotTag, i); }
constexpr std::uint16_t Ws(int i) { return vm::MakeRef(vm::kStrSlotTag, i); }

// One expected instruction: code, up to six operands (the rest 0) and result.
struct Expected {
  std::uint16_t code;
  std::vector<std::uint16_t> operands;
  std::uint16_t result;
};

class CompileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinePredefinedVariables(*machine);
    ASSERT_EQ(DefineStrVar(*machine, "str", "", errorText), 1);
  }

  int Compile(const std::string& text) {
    errorText[0] = '\0';
    return CompileExpression(*machine, text.c_str(), *code, errorText);
  }

  std::uint16_t Var(const char* name) { return FindNumVar(*machine, name, errorText); }
  std::uint16_t StrVar(const char* name) { return FindStrVar(*machine, name, errorText); }

  // The reference of the numeric constant with this value in the compiled code.
  std::uint16_t Num(double value) const {
    for (int i = 1; i < vm::kNumConstCount; ++i) {
      if (code->numConsts[i].used != 0 && code->numConsts[i].value == value) {
        return vm::MakeRef(vm::kNumConstTag, i);
      }
    }
    ADD_FAILURE() << "no constant " << value;
    return 0;
  }
  std::uint16_t Str(const char* text) const {
    for (int i = 1; i < vm::kStrConstCount; ++i) {
      if (code->strConsts[i].used != 0 && std::strcmp(code->strConsts[i].text, text) == 0) {
        return vm::MakeRef(vm::kStrConstTag, i);
      }
    }
    ADD_FAILURE() << "no string constant " << text;
    return 0;
  }

  // Every field of the instructions from index 0, and nothing after them.
  void ExpectCode(const std::vector<Expected>& expected, const std::string& label = "") {
    int index = 0;
    for (const Expected& e : expected) {
      const vm::Instruction& actual = code->code[index];
      EXPECT_EQ(actual.code, e.code) << label << " index " << index;
      int k = 0;
      for (std::uint16_t op : e.operands) {
        EXPECT_EQ(actual.operands[k], op) << label << " index " << index << " operand " << k;
        ++k;
      }
      for (; k < vm::kOperandCount; ++k) {
        EXPECT_EQ(actual.operands[k], 0) << label << " index " << index << " operand " << k;
      }
      EXPECT_EQ(actual.result, e.result) << label << " index " << index;
      ++index;
    }
    EXPECT_EQ(code->code[index].code, 0) << label << " more instructions than expected";
  }

  std::unique_ptr<vm::Machine> machine = std::make_unique<vm::Machine>();
  std::unique_ptr<vm::ExecCode> code = std::make_unique<vm::ExecCode>();
  char errorText[vm::kErrorTextSize] = {};
};

}  // namespace pixmuta::lang::test
