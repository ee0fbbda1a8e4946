#include "filter_run_cases.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "filter/compile_filter.h"
#include "filter/document_state.h"
#include "filter/filter_run.h"
#include "lang/predefined_variables.h"
#include "recording_windows.h"
#include "vm/error_text.h"
#include "vm/name_tables.h"

namespace pixmuta::filter::testing {

// The sums wrap modulo 256 in the conversion: at (7, 1) red is 259 + 11 = 270, stored as 14.
Rgb Pattern(int x, int y) {
  return Rgb{std::uint8_t(x * 37 + y * 11), std::uint8_t(x * y + 5), std::uint8_t(255 - x * 3 - y)};
}

void Define(vm::Machine& machine) {
  char errorText[vm::kErrorTextSize];
  lang::DefinePredefinedVariables(machine);
  const bool defined = vm::DefineNumVar(machine, "k", 1.5, errorText) &&
                       vm::DefineNumVar(machine, "e", 77, errorText) &&
                       vm::DefineNumVar(machine, "w", 3, errorText) &&
                       vm::DefineStrVar(machine, "label", "before the run", errorText);
  if (!defined) ADD_FAILURE() << errorText;
  machine.numStack[0] = 4.25;
  machine.numStackCount = 1;
  std::strcpy(machine.strStack[0], "kept");
  machine.strStackCount = 1;
  machine.randState = 99;
}

RunOutcome RunWithThreads(const FilterCase& filter, int threads, int width, int height,
                          image::SelectionRect selection) {
  RunOutcome outcome;
  Define(*outcome.machine);
  DocumentState document;
  document.current = MakeImage(width, height, Pattern);
  document.backup = image::DuplicateImage(*document.current);
  document.selection = selection;
  RunFailures failures;
  failures.Reset(height);
  document.failures = &failures;
  auto codes = std::make_unique<FilterCodes>();
  char message[kCompileMessageSize] = {};
  EXPECT_NE(
      CompileFilter(*outcome.machine, {filter.red, filter.green, filter.blue}, *codes, message), 0)
      << message;
  RecordingWindows windows;
  {
    FilterRunner runner(document, *outcome.machine, windows, threads);
    EXPECT_TRUE(runner.Start(*codes));
    WaitForTheEnd(document, runner);
  }
  outcome.bytes = document.current->bytes;
  outcome.texts = windows.statusTexts();
  outcome.failures = failures.Total();
  return outcome;
}

// Stop must come after running has cleared; called earlier, it could cut the run short.
void WaitForTheEnd(const DocumentState& document, FilterRunner& runner) {
  while (document.running.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  runner.Stop();  // nothing is left to stop: this joins the worker
}

namespace {

// Comparing bytes tells 0.0 from -0.0 and lets a NaN match the same NaN, both of which == would
// get the other way round.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void ExpectSameMachine(const vm::Machine& expected, const vm::Machine& actual) {
  for (int i = 0; i < vm::kNumVarCount; ++i) {
    EXPECT_STREQ(actual.numVars[i].name, expected.numVars[i].name) << i;
    EXPECT_TRUE(SameBits(actual.numVars[i].value, expected.numVars[i].value))
        << expected.numVars[i].name << ": " << actual.numVars[i].value << " instead of "
        << expected.numVars[i].value;
  }
  for (int i = 0; i < vm::kStrVarCount; ++i) {
    EXPECT_STREQ(actual.strVars[i].name, expected.strVars[i].name) << i;
    EXPECT_STREQ(actual.strVars[i].value, expected.strVars[i].value) << expected.strVars[i].name;
  }
  for (int i = 0; i < vm::kMacroCount; ++i) {
    EXPECT_STREQ(actual.macros[i].name, expected.macros[i].name) << i;
    EXPECT_STREQ(actual.macros[i].body, expected.macros[i].body) << i;
  }
  for (int i = 0; i < vm::kNumSlotCount; ++i) {
    EXPECT_TRUE(SameBits(actual.wf[i], expected.wf[i]))
        << "wf[" << i << "] " << actual.wf[i] << " instead of " << expected.wf[i];
  }
  for (int i = 0; i < vm::kStrSlotCount; ++i) EXPECT_STREQ(actual.ws[i], expected.ws[i]) << i;
  // Unequal counts end the comparison here, because the loop below would otherwise read entries
  // that one of the machines does not hold.
  ASSERT_EQ(actual.numStackCount, expected.numStackCount);
  for (int i = 0; i < expected.numStackCount; ++i) {
    EXPECT_TRUE(SameBits(actual.numStack[i], expected.numStack[i])) << i;
  }
  ASSERT_EQ(actual.strStackCount, expected.strStackCount);
  for (int i = 0; i < expected.strStackCount; ++i) {
    EXPECT_STREQ(actual.strStack[i], expected.strStack[i]) << i;
  }
  EXPECT_EQ(actual.randState, expected.randState);
}

}  // namespace pixmuta::filter::testing
