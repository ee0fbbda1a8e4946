#pragma once
// A fresh machine and code for every test, and running one hand-built instruction.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "hand_code.h"
#include "vm/error_text.h"
#include "vm/execute_instruction.h"

namespace pixmuta::vm::test {

// An operand of a hand-built instruction: a numeric or string constant, a ready ValueRef
// (variable, slot or NoOperand).
struct Arg {
  enum class Kind { kNumber, kText, kRef } kind;
  double number = 0;
  const char* text = nullptr;
  ValueRef ref = 0;

  Arg(double value) : kind(Kind::kNumber), number(value) {}
  Arg(int value) : kind(Kind::kNumber), number(value) {}
  Arg(const char* value) : kind(Kind::kText), text(value) {}
  static Arg Ref(ValueRef value) {
    Arg arg(0.0);
    arg.kind = Kind::kRef;
    arg.ref = value;
    return arg;
  }
};

inline Arg None() { return Arg::Ref(NoOperand); }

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

  // The same with operands given as constants or refs; the code's constants start afresh.
  int Execute(std::uint16_t op, const std::vector<Arg>& args, ValueRef result) {
    *code = ExecCode{};
    SetInstruction(*code, 0, op, {}, result);
    int numIndex = 1;
    int strIndex = 1;
    for (std::size_t i = 0; i < args.size(); ++i) {
      const Arg& arg = args[i];
      ValueRef ref = arg.ref;
      if (arg.kind == Arg::Kind::kNumber) ref = NumConstRef(*code, numIndex++, arg.number);
      if (arg.kind == Arg::Kind::kText) ref = StrConstRef(*code, strIndex++, arg.text);
      code->code[0].operands[i] = ref;
    }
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
