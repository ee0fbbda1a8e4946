// Compiles and runs up to four expressions (one a line) in one fresh machine, as
// pixmuta-cli --eval does.

#include <cstdint>
#include <memory>

#include "fuzz_support.h"
#include "lang/compiler.h"
#include "lang/predefined_variables.h"
#include "vm/code_listing.h"
#include "vm/error_text.h"
#include "vm/run_code.h"

using namespace pixmuta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto machine = std::make_unique<vm::Machine>();
  lang::DefinePredefinedVariables(*machine);
  auto code = std::make_unique<vm::ExecCode>();
  for (const std::string& text : fuzz::SplitLines(data, size, 4)) {
    char errorText[vm::kErrorTextSize] = {};
    lang::ResetExecCode(*code);
    if (!lang::CompileExpression(*machine, text.c_str(), *code, errorText)) continue;
    vm::RunResult result;
    // A failing run is as welcome as a succeeding one: only a crash or a sanitizer's
    // finding is a fault.
    static_cast<void>(vm::RunCode(*machine, *code, &result, nullptr, errorText));
  }
  return 0;
}
