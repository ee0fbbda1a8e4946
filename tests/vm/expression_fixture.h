#pragma once
// Compiling and running whole expressions on one machine that starts as the program does:
// the 32 predefined numeric variables, everything else empty.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lang/compiler.h"
#include "lang/predefined_variables.h"
#include "vm/error_text.h"
#include "vm/run_code.h"

namespace pixmuta::vm::test {

struct Outcome {
  bool ok = false;
  bool isText = false;
  double number = 0;
  std::string text;  // the text result, or the message of a failure
};

class ExpressionTest : public ::testing::Test {
 protected:
  void SetUp() override { lang::DefinePredefinedVariables(*machine); }

  Outcome Eval(const char* expression) {
    Outcome outcome;
    char errorText[kErrorTextSize] = {};
    lang::ResetExecCode(*code);
    if (!lang::CompileExpression(*machine, expression, *code, errorText)) {
      outcome.text = errorText;
      return outcome;
    }
    RunResult result;
    if (!RunCode(*machine, *code, &result, nullptr, errorText)) {
      outcome.text = errorText;
      return outcome;
    }
    outcome.ok = true;
    outcome.isText = result.type == kStrSlotTag;
    outcome.number = result.number;
    outcome.text = outcome.isText ? result.text : "";
    return outcome;
  }

  std::unique_ptr<Machine> machine = std::make_unique<Machine>();
  std::unique_ptr<ExecCode> code = std::make_unique<ExecCode>();
};

}  // namespace pixmuta::vm::test
