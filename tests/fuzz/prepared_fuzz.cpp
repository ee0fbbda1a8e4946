// Compiles up to three expressions (one a line) and runs them as a filter runs its
// channels, for three pixels, once through RunCode and once in the prepared form, on
// copies of one machine; then, when they are numeric code the block form takes (straight
// lines and their loops) and stay under the step limit, over rows of an
// image pixel by pixel through RunCode and a block of pixels at a time. Any difference in
// flags, messages, results, pixel reads or the machine afterwards stops the run.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "block_diff.h"
#include "differential_machine.h"
#include "differential_run.h"
#include "fuzz_support.h"
#include "lang/compiler.h"
#include "seeded_random.h"
#include "vm/error_text.h"

using namespace pixmuta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto start = std::make_unique<vm::Machine>();
  vm::test::SeededRandom random(static_cast<std::uint32_t>(size));
  vm::test::StartMachine(*start, random);
  vm::test::SetPixelVariables(*start, 0);
  std::vector<std::unique_ptr<vm::ExecCode>> codes;
  for (const std::string& text : fuzz::SplitLines(data, size, 3)) {
    auto code = std::make_unique<vm::ExecCode>();
    char errorText[vm::kErrorTextSize] = {};
    if (!lang::CompileExpression(*start, text.c_str(), *code, errorText)) return 0;
    codes.push_back(std::move(code));
  }
  vm::test::DiffCase diffCase;
  for (const auto& code : codes) diffCase.codes.push_back(code.get());
  diffCase.passes = 3;
  diffCase.beforePass = [](vm::Machine& machine, int pass) {
    vm::test::SetPixelVariables(machine, pass * 5);
  };
  const vm::test::DiffOutcome outcome = vm::test::RunBothWays(*start, diffCase);
  if (!outcome.mismatch.empty()) {
    std::fprintf(stderr, "%s", outcome.mismatch.c_str());
    std::abort();
  }
  // A code that meets the step limit costs ten million steps a pixel each way, minutes over
  // all the rows' pixels: the block form is compared for codes that stayed under it above
  // (the block form at the limit is tested in tests/vm).
  for (const std::string& failure : outcome.failures) {
    if (failure == "実行ステップ回数が多すぎます") return 0;
  }
  const vm::test::BlockOutcome blocks = vm::test::RunBlocksBothWays(*start, diffCase.codes);
  if (!blocks.mismatch.empty()) {
    std::fprintf(stderr, "block form: %s", blocks.mismatch.c_str());
    std::abort();
  }
  return 0;
}
