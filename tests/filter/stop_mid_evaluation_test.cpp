// Stop and a preview's cancelling while one evaluation is long: the worker sees the request
// in the middle of the evaluation, leaves that pixel unwritten as every pixel after it, and
// the run ends as a stopped run ends.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "filter/compile_filter.h"
#include "filter/filter_run.h"
#include "filter/preview_run.h"
#include "filter/run_failures.h"
#include "filter_run_cases.h"
#include "lang/compiler.h"
#include "lang/predefined_variables.h"
#include "recording_windows.h"
#include "test_image.h"
#include "vm/error_text.h"
#include "vm/name_tables.h"
#include "vm/run_code.h"

namespace pixmuta::filter {
namespace {

using testing::MakeImage;
using testing::PixelAt;
using testing::RecordingWindows;
using testing::Rgb;

Rgb Gradient(int x, int y) {
  return Rgb{std::uint8_t(x * 7 + 1), std::uint8_t(y * 5 + 2), std::uint8_t(x + y + 3)};
}

// A loop whose every pass removes the bytes of text one at a time, counting its passes in i.
std::string RemovalLoop(const std::string& text) {
  return "for(i=0, 1, i++, \"" + text + "\"-\"a\")";
}

// With 200 bytes to remove a pass takes microseconds, and the evaluation seconds before the
// step limit ends it.
const std::string kLongEvaluation = RemovalLoop(std::string(200, 'a'));

double Variable(const vm::Machine& machine, const char* name) {
  char errorText[vm::kErrorTextSize];
  const vm::ValueRef ref = vm::FindNumVar(machine, name, errorText);
  EXPECT_NE(ref, 0) << name;
  return machine.numVars[vm::IndexOf(ref)].value;
}

// The passes the loop makes before the step limit ends it: the same code with nothing to
// remove has the same steps and runs to the limit at once.
double PassesAtTheStepLimit() {
  auto machine = std::make_unique<vm::Machine>();
  lang::DefinePredefinedVariables(*machine);
  auto code = std::make_unique<vm::ExecCode>();
  char errorText[vm::kErrorTextSize] = {};
  EXPECT_EQ(lang::CompileExpression(*machine, RemovalLoop("").c_str(), *code, errorText), 1);
  EXPECT_EQ(vm::RunCode(*machine, *code, nullptr, nullptr, errorText), 0);
  EXPECT_STREQ(errorText, "実行ステップ回数が多すぎます");
  return Variable(*machine, "i");
}

class StopDuringARun : public ::testing::TestWithParam<int> {};

// A 3 x 2 image whose first row is quick and whose second begins with the long evaluation.
TEST_P(StopDuringARun, StopLeavesThePixelUnwrittenAndEndsTheRun) {
  auto machine = std::make_unique<vm::Machine>();
  lang::DefinePredefinedVariables(*machine);
  DocumentState document;
  document.current = MakeImage(3, 2, Gradient);
  document.backup = image::DuplicateImage(*document.current);
  RunFailures failures;
  failures.Reset(2);
  document.failures = &failures;
  RecordingWindows windows;
  FilterRunner runner(document, *machine, windows, GetParam());
  FilterCodes codes;
  char message[kCompileMessageSize] = {};
  const std::string red = "if(y==1, strlen(" + kLongEvaluation + "), 255-r)";
  ASSERT_NE(CompileFilter(*machine, {red.c_str(), "g", "b"}, codes, message), 0) << message;

  ASSERT_TRUE(runner.Start(codes));
  windows.WaitForStatusCount(1);  // the first row is written; the second has begun
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(runner.Stop());

  EXPECT_FALSE(document.running.load());
  EXPECT_FALSE(document.modified.load());
  EXPECT_EQ(windows.statusTexts(), std::vector<std::string>{"変換中 0 ％"});
  EXPECT_EQ(windows.viewRepaints(), 0);
  for (int x = 0; x < 3; ++x) {
    Rgb inverted = Gradient(x, 0);
    inverted.red = std::uint8_t(255 - inverted.red);
    EXPECT_EQ(PixelAt(*document.current, x, 0), inverted) << x;
    // Not the 0 of an evaluation that failed at the step limit: nothing written at all.
    EXPECT_EQ(PixelAt(*document.current, x, 1), Gradient(x, 1)) << x;
  }
  EXPECT_EQ(failures.Total().pixels, 0);
  if (GetParam() == 1) {
    // The program's machine ran the row: its loop ended well before the step limit.
    EXPECT_LT(Variable(*machine, "i"), PassesAtTheStepLimit());
  }
  ASSERT_TRUE(UndoFilter(document));
  EXPECT_EQ(document.current->bytes, document.backup->bytes);
}

INSTANTIATE_TEST_SUITE_P(SerialAndShared, StopDuringARun, ::testing::Values(1, 4));

TEST(StopMidEvaluation, AFilterRunLeavesTheMachineWithoutTheFlag) {
  auto machine = std::make_unique<vm::Machine>();
  lang::DefinePredefinedVariables(*machine);
  DocumentState document;
  document.current = MakeImage(2, 2, Gradient);
  document.backup = image::DuplicateImage(*document.current);
  RecordingWindows windows;
  FilterCodes codes;
  char message[kCompileMessageSize] = {};
  ASSERT_NE(CompileFilter(*machine, {"255-r", "g", "b"}, codes, message), 0) << message;
  document.running.store(true);
  RunFilter(codes, document, *machine, windows, 1);
  EXPECT_EQ(windows.statusTexts().back(), "変換しました");
  EXPECT_EQ(machine->running, nullptr);
}

// A preview whose pixels depend on one another runs through the selection on the job's
// machine, as Run would; cancelled in the middle of an evaluation, it ends there.
TEST(StopMidEvaluation, ACancelledPreviewEndsInTheMiddleOfAnEvaluation) {
  auto source = MakeImage(4, 3, Gradient);
  auto job = std::make_unique<PreviewJob>();
  lang::DefinePredefinedVariables(job->machine);
  const std::string red = "n=n+1, " + kLongEvaluation;
  char message[kCompileMessageSize] = {};
  ASSERT_NE(CompileFilter(job->machine, {red.c_str(), "g", "b"}, job->codes, message), 0)
      << message;
  job->source = source.get();
  job->visible = image::PixelRange{0, 0, 3, 2};
  job->threads = 1;
  std::atomic<bool> running{true};
  PreviewPixels pixels;
  bool done = true;
  std::thread computing([&] { done = ComputePreview(*job, pixels, running, nullptr); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  running.store(false);
  computing.join();
  EXPECT_FALSE(done);
  EXPECT_TRUE(pixels.whole);
  EXPECT_EQ(Variable(job->machine, "n"), 1.0);  // in the first pixel
  EXPECT_LT(Variable(job->machine, "i"), PassesAtTheStepLimit());
  EXPECT_EQ(job->machine.running, nullptr);
}

}  // namespace
}  // namespace pixmuta::filter
