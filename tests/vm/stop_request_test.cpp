// A run's flag cleared while an evaluation is under way: the interpreter, the prepared
// executor and the block form end it at their next look, after the same steps and with the
// same state left; a flag that stays set changes nothing.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "block_diff.h"
#include "differential_machine.h"
#include "differential_run.h"
#include "expression_generator.h"
#include "hand_code.h"
#include "lang/compiler.h"
#include "lang/predefined_variables.h"
#include "seeded_random.h"
#include "vm/error_text.h"
#include "vm/name_tables.h"
#include "vm/op_codes.h"
#include "vm/prepared_code.h"
#include "vm/run_code.h"
#include "vm/stop_request.h"

namespace pixmuta::vm::test {
namespace {

const char kStopped[] = "実行を中止しました";

enum class Way { kRunCode, kRunPrepared, kRunPreparedNumber };

const char* WayName(Way way) {
  switch (way) {
    case Way::kRunCode: return "RunCode";
    case Way::kRunPrepared: return "RunPrepared";
    case Way::kRunPreparedNumber: return "RunPreparedNumber";
  }
  return "";
}

int RunOneWay(Way way, Machine& machine, const ExecCode& code, PixelReader* reader,
              char* errorText) {
  RunResult result;
  if (way == Way::kRunCode) return RunCode(machine, code, &result, reader, errorText);
  auto prepared = std::make_unique<PreparedCode>();
  PrepareCode(machine, code, *prepared);
  if (way == Way::kRunPrepared) return RunPrepared(*prepared, &result, reader, errorText);
  double number = 0.0;
  return RunPreparedNumber(*prepared, reader, number, errorText);
}

// Answers every pixel operation with 1, and clears the flag at its call clearAt.
class ClearingReader : public PixelReader {
 public:
  ClearingReader(std::atomic<bool>& flag, long clearAt) : flag_(flag), clearAt_(clearAt) {}
  int Read(std::uint32_t, const void* const*, double* result, char*) override {
    if (++calls == clearAt_) flag_.store(false);
    *result = 1.0;
    return 1;
  }
  long calls = 0;

 private:
  std::atomic<bool>& flag_;
  long clearAt_;
};

// 0: a pixel read into wf1; 1: #if wf1 back to 0. Two steps a pass, without end.
void EndlessReads(ExecCode& code) {
  SetInstruction(code, 0, kRedPixelCode, {NumConstRef(code, 1, 0.0)}, Wf(1));
  SetInstruction(code, 1, kIfCode, {Wf(1), 0, 2}, 0);
}

struct ClearCase {
  const char* name;
  bool runningFlag;    // the machine carries the flag
  long clearAt;        // the reader's call that clears it; 0: never
  long expectedCalls;  // the calls made when the run ends
  const char* message;
};

const ClearCase kClearCases[] = {
    {"no flag", false, 0, kStepLimit / 2, "実行ステップ回数が多すぎます"},
    {"a flag that stays set", true, 0, kStepLimit / 2, "実行ステップ回数が多すぎます"},
    // Cleared at the very first step: the look after step 1024 sees it.
    {"cleared at once", true, 1, kStopCheckSteps / 2, kStopped},
    // Cleared at step 10,000 of a run: the look after step 10,240 sees it.
    {"cleared under way", true, 5000, 10 * kStopCheckSteps / 2, kStopped},
    // Cleared just after a look: the next one, 1024 steps on, sees it.
    {"cleared after a look", true, kStopCheckSteps / 2 + 1, kStopCheckSteps, kStopped},
};

TEST(StopRequest, EachWayEndsTheEvaluationAtItsNextLook) {
  auto code = std::make_unique<ExecCode>();
  EndlessReads(*code);
  for (Way way : {Way::kRunCode, Way::kRunPrepared, Way::kRunPreparedNumber}) {
    for (const ClearCase& c : kClearCases) {
      SCOPED_TRACE(std::string(WayName(way)) + ", " + c.name);
      std::atomic<bool> running{true};
      auto machine = std::make_unique<Machine>();
      if (c.runningFlag) machine->running = &running;
      ClearingReader reader(running, c.clearAt);
      char errorText[kErrorTextSize] = {};
      EXPECT_EQ(RunOneWay(way, *machine, *code, &reader, errorText), 0);
      EXPECT_STREQ(errorText, c.message);
      EXPECT_EQ(reader.calls, c.expectedCalls);
    }
  }
}

TEST(StopRequest, AFlagClearedFromAnotherThreadEndsALongEvaluation) {
  // Each pass removes 200 bytes one at a time: seconds before the step limit ends it.
  const std::string text = "for(i=0, 1, i++, \"" + std::string(200, 'a') + "\"-\"a\")";
  for (Way way : {Way::kRunCode, Way::kRunPrepared, Way::kRunPreparedNumber}) {
    SCOPED_TRACE(WayName(way));
    auto machine = std::make_unique<Machine>();
    lang::DefinePredefinedVariables(*machine);
    auto code = std::make_unique<ExecCode>();
    char errorText[kErrorTextSize] = {};
    ASSERT_EQ(lang::CompileExpression(*machine, text.c_str(), *code, errorText), 1) << errorText;
    std::atomic<bool> running{true};
    machine->running = &running;
    int ok = -1;
    std::thread evaluation([&] { ok = RunOneWay(way, *machine, *code, nullptr, errorText); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    running.store(false);
    evaluation.join();
    EXPECT_EQ(ok, 0);
    // Not the step limit's message: the evaluation ended before it.
    EXPECT_STREQ(errorText, kStopped);
    const double passes = machine->numVars[IndexOf(FindNumVar(*machine, "i", errorText))].value;
    EXPECT_GT(passes, 0.0);
  }
}

// Generated expressions, loops without end among them, on a machine whose flag is cleared
// before they run: both ways stop after the same steps and leave the same machine.
TEST(StopRequest, GeneratedExpressionsStopAsRunCodeStops) {
  GeneratorOptions options;
  options.endlessLoopPerMille = 300;
  ExpressionGenerator generator(20270103, options);
  SeededRandom random(7);
  std::atomic<bool> stopped{false};
  int stops = 0;
  int others = 0;
  for (int n = 0; n < 600; ++n) {
    auto start = std::make_unique<Machine>();
    StartMachine(*start, random);
    SetPixelVariables(*start, n);
    const std::string text = generator.Next();
    auto code = std::make_unique<ExecCode>();
    char errorText[kErrorTextSize] = {};
    if (!lang::CompileExpression(*start, text.c_str(), *code, errorText)) continue;
    start->running = &stopped;
    DiffCase diffCase;
    diffCase.codes = {code.get()};
    diffCase.passes = 2;
    const DiffOutcome outcome = RunBothWays(*start, diffCase);
    ASSERT_EQ(outcome.mismatch, "") << "case " << n << ": " << text;
    for (const std::string& failure : outcome.failures) {
      ASSERT_NE(failure, "実行ステップ回数が多すぎます") << text;
      (failure == kStopped ? stops : others) += 1;
    }
  }
  EXPECT_GE(stops, 20);
  EXPECT_GE(others, 20);
}

// A loop in the block form looks at the flag before each pass: a block stopped so changes
// nothing, and every block goes to the pixel loop, which gives what RunCode gives.
TEST(StopRequest, ABlockWhoseRunIsStoppedChangesNothing) {
  const char* const kLoops[] = {"s=0, for(i=0, i<x%4+1, i++, s+=i*r), s",
                                "let(u=0, v=0, c=x/width*3-2, d=y/height*2-1, "
                                "for(n=0, (u*u+v*v<4)&&(n<32), n++, "
                                "let(t=u*u-v*v+c, v=2*u*v+d, u=t)), n*7)"};
  for (const char* text : kLoops) {
    SCOPED_TRACE(text);
    for (bool stop : {false, true}) {
      auto start = std::make_unique<Machine>();
      SeededRandom random(5);
      StartMachine(*start, random);
      SetPixelVariables(*start, 0);
      auto code = std::make_unique<ExecCode>();
      char errorText[kErrorTextSize] = {};
      ASSERT_EQ(lang::CompileExpression(*start, text, *code, errorText), 1) << errorText;
      std::atomic<bool> running{!stop};
      start->running = &running;
      const BlockOutcome outcome = RunBlocksBothWays(*start, {code.get()});
      EXPECT_EQ(outcome.mismatch, "");
      EXPECT_EQ(outcome.loops, 1);
      EXPECT_EQ(static_cast<int>(outcome.path),
                static_cast<int>(stop ? BlockPath::kSomePixels : BlockPath::kBlocks));
      EXPECT_EQ(outcome.refusedBlocks > 0, stop);
    }
  }
}

}  // namespace
}  // namespace pixmuta::vm::test
