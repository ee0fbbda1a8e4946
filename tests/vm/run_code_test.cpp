#include "vm/run_code.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "hand_code.h"
#include "vm/code_end.h"
#include "vm/error_text.h"
#include "vm/op_codes.h"

namespace pixmuta::vm::test {
namespace {

constexpr std::uint16_t kPixelR = kRedPixelCode;

// Answers every pixel operation with 1 until it has been called `limit` times, then 0.
class CountingReader : public PixelReader {
 public:
  explicit CountingReader(long limit) : limit_(limit) {}
  int Read(std::uint32_t, const void* const*, double* result, char*) override {
    // Counted before the comparison, so with a limit of 5 the calls 1 to 4 answer 1 and the fifth
    // answers 0.
    ++calls;
    *result = calls < limit_ ? 1.0 : 0.0;
    return 1;
  }
  long calls = 0;

 private:
  long limit_;
};

class RunCodeTest : public ::testing::Test {
 protected:
  // Clears the message but neither machine nor code, so a test can look at the slots after a run
  // and run the same program again.
  int Run(RunResult* result, PixelReader* reader) {
    errorText[0] = '\0';
    return RunCode(*machine, *code, result, reader, errorText);
  }

  std::unique_ptr<Machine> machine = std::make_unique<Machine>();
  std::unique_ptr<ExecCode> code = std::make_unique<ExecCode>();
  char errorText[kErrorTextSize] = {};
};

// The result is filled with recognisable values first, because success alone would not show
// whether a run without instructions overwrote it.
TEST_F(RunCodeTest, EmptyCodeSucceedsAndLeavesTheResultAlone) {
  RunResult result;
  result.type = kStrSlotTag;
  result.number = 7.0;
  std::strcpy(result.text, "keep");
  EXPECT_EQ(Run(&result, nullptr), 1) << errorText;
  EXPECT_EQ(result.type, kStrSlotTag);
  EXPECT_EQ(result.number, 7.0);
  EXPECT_STREQ(result.text, "keep");
}

TEST_F(RunCodeTest, StopsAtTheStepLimitEvenWhenTheCodeEndsThere) {
  // 0: pixel call into wf1; 1: #if wf1 back to 0, else to the end. Two steps a pass.
  SetInstruction(*code, 0, kPixelR, {NumConstRef(*code, 1, 0.0)}, Wf(1));
  // A 1 from the reader repeats the loop and a 0 leaves it for the empty instruction 2, so the
  // reader's limit sets the number of passes.
  SetInstruction(*code, 1, kIfCode, {Wf(1), 0, 2}, 0);
  CountingReader exactly(kStepLimit / 2);  // ends with the 10,000,000th step
  EXPECT_EQ(Run(nullptr, &exactly), 0);
  EXPECT_STREQ(errorText, "実行ステップ回数が多すぎます");
  EXPECT_EQ(exactly.calls, kStepLimit / 2);  // everything ran up to the limit
  EXPECT_EQ(machine->wf[1], 0.0);            // and what it wrote stays written

  // With one step in front, a run of 9,999,999 steps is the longest that succeeds.
  code = std::make_unique<ExecCode>();
  // The goto costs one step and each pass two: 1 + 2 * 4,999,999 = 9,999,999.
  SetInstruction(*code, 0, kGotoCode, {1}, 0);
  SetInstruction(*code, 1, kPixelR, {NumConstRef(*code, 1, 0.0)}, Wf(1));
  SetInstruction(*code, 2, kIfCode, {Wf(1), 1, 3}, 0);
  CountingReader below(kStepLimit / 2 - 1);
  EXPECT_EQ(Run(nullptr, &below), 1) << errorText;

  // A loop without end.
  code = std::make_unique<ExecCode>();
  // The goto jumps to itself, so nothing but the step limit can end this run.
  SetInstruction(*code, 0, kGotoCode, {0}, 0);
  EXPECT_EQ(Run(nullptr, nullptr), 0);
  EXPECT_STREQ(errorText, "実行ステップ回数が多すぎます");
}

TEST_F(RunCodeTest, IfTakesTheTrueBranchOnlyForNonZeroNumbersAndNonEmptyTexts) {
  struct Case {
    const char* label;
    double number;
    const char* text;  // a string condition when not null
    bool taken;
  } cases[] = {
      {"NaN", std::numeric_limits<double>::quiet_NaN(), nullptr, false},
      {"zero", 0.0, nullptr, false},
      {"minus zero", -0.0, nullptr, false},
      {"one and a half", 1.5, nullptr, true},
      {"minus one", -1.0, nullptr, true},
      {"infinity", std::numeric_limits<double>::infinity(), nullptr, true},
      {"empty text", 0.0, "", false},
      {"text", 0.0, "a", true},
      {"space", 0.0, " ", true},
  };
  // NaN is the case to watch: in C++ NaN != 0 is true, so a plain comparison with zero would take
  // the true branch, while the table expects the false one.
  for (const Case& c : cases) {
    ValueRef condition = Wf(1);
    machine->wf[1] = c.number;
    if (c.text != nullptr) {
      condition = Ws(1);
      std::strcpy(machine->ws[1], c.text);
    }
    // Targets 7 and 9 differ from the start and from the next index, so index alone tells which
    // branch was taken. Nothing there is executed, as ControlStep handles one instruction.
    SetInstruction(*code, 0, kIfCode, {condition, 7, 9}, 0);
    int index = 0;
    ASSERT_EQ(ControlStep(*machine, *code, index, errorText), 1) << c.label;
    EXPECT_EQ(index, c.taken ? 7 : 9) << c.label;
  }
  // Constants and variables are conditions too.
  SetInstruction(*code, 0, kIfCode, {StrConstRef(*code, 1, ""), 7, 9}, 0);
  int index = 0;
  ASSERT_EQ(ControlStep(*machine, *code, index, errorText), 1);
  EXPECT_EQ(index, 9);
  machine->numVars[4].value = 2.0;
  SetInstruction(*code, 0, kIfCode, {NumVarRef(4), 7, 9}, 0);
  index = 0;
  ASSERT_EQ(ControlStep(*machine, *code, index, errorText), 1);
  EXPECT_EQ(index, 7);
}

// One index is carried through three steps: init moves it on by one, from 0 to 1 to 2, while goto
// sets it to its operand.
TEST_F(RunCodeTest, InitClearsASlotAndGotoJumps) {
  machine->wf[3] = 4.5;
  std::strcpy(machine->ws[2], "old");
  SetInstruction(*code, 0, kInitCode, {Wf(3)}, 0);
  SetInstruction(*code, 1, kInitCode, {Ws(2)}, 0);
  SetInstruction(*code, 2, kGotoCode, {40}, 0);
  int index = 0;
  ASSERT_EQ(ControlStep(*machine, *code, index, errorText), 1);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(machine->wf[3], 0.0);
  ASSERT_EQ(ControlStep(*machine, *code, index, errorText), 1);
  EXPECT_EQ(index, 2);
  EXPECT_STREQ(machine->ws[2], "");
  ASSERT_EQ(ControlStep(*machine, *code, index, errorText), 1);
  EXPECT_EQ(index, 40);
}

// Jumps are checked against the array before index changes; 100 is the last valid target, so 101
// is the nearest one refused.
TEST_F(RunCodeTest, RefusesUnknownControlCodesAndJumpsOutOfTheArray) {
  struct Case {
    const char* label;
    std::uint16_t code;
    ValueRef op0, op1, op2;
  } cases[] = {
      {"unknown control code", 40020, 0, 0, 0},
      {"lowest control code", 0x8000, 0, 0, 0},
      {"goto beyond the array", kGotoCode, 101, 0, 0},
      {"if true beyond the array", kIfCode, Wf(1), 0xFFFF, 0},
      {"if false beyond the array", kIfCode, Wf(2), 0, 500},
      {"init of a constant", kInitCode, 0x4001, 0, 0},
  };
  // These two values send each #if case to its bad target: slot 1 is true and leads to 0xFFFF,
  // slot 2 is false and leads to 500. The other target is 0, which is valid.
  machine->wf[1] = 1.0;
  machine->wf[2] = 0.0;
  for (const Case& c : cases) {
    // Placed at 3 so that an index set to 0 or moved on by a failed step would be noticed.
    SetInstruction(*code, 3, c.code, {c.op0, c.op1, c.op2}, 0);
    int index = 3;
    EXPECT_EQ(ControlStep(*machine, *code, index, errorText), 0) << c.label;
    EXPECT_STREQ(errorText, "サポートしていない命令が含まれています") << c.label;
    EXPECT_EQ(index, 3) << c.label;
  }
  // Through the loop as well.
  SetInstruction(*code, 0, 40020, {}, 0);
  EXPECT_EQ(Run(nullptr, nullptr), 0);
  EXPECT_STREQ(errorText, "サポートしていない命令が含まれています");
}

TEST_F(RunCodeTest, FindCodeEndNeedsAnEmptyInstructionAmong1To99) {
  // Each instruction names a different slot, so the returned reference tells which one was picked:
  // Wf(99) can come only from index 98.
  for (int i = 0; i < 99; ++i) SetInstruction(*code, i, kGotoCode, {}, Wf(i + 1));
  ValueRef value = 0;
  EXPECT_EQ(FindCodeEnd(*code, value, errorText), 1);  // 99 filled: the value of index 98
  EXPECT_EQ(value, Wf(99));

  // Now index 99 is filled too and no empty instruction is left in the searched range, although
  // index 100 is still empty.
  SetInstruction(*code, 99, kGotoCode, {}, Wf(5));  // 100 filled
  errorText[0] = '\0';
  EXPECT_EQ(FindCodeEnd(*code, value, errorText), 0);
  EXPECT_STREQ(errorText, "実行コードの終端が見つかりません");

  code = std::make_unique<ExecCode>();
  SetInstruction(*code, 0, kGotoCode, {}, Ws(3));
  value = 0;
  EXPECT_EQ(FindCodeEnd(*code, value, errorText), 1);
  EXPECT_EQ(value, Ws(3));  // the one instruction
}

// Running and taking the value have different limits: a hundred instructions can be executed, but
// the value needs an empty one after the last, at index 99 or before.
TEST_F(RunCodeTest, RunsAFullArrayThenFailsToTakeItsValue) {
  for (int i = 0; i < 100; ++i)
    SetInstruction(*code, i, kPixelR, {NumConstRef(*code, 1, 0.0)}, Wf(1));
  CountingReader reader(1000);
  RunResult result;
  EXPECT_EQ(Run(&result, &reader), 0);
  EXPECT_STREQ(errorText, "実行コードの終端が見つかりません");
  // All hundred calls were made, so the failure came after the run and not before it.
  EXPECT_EQ(reader.calls, 100);

  // Emptying index 99 gives FindCodeEnd its end, and index 98 supplies the value.
  code->code[99] = Instruction{};  // 99 instructions: the largest code with a value
  CountingReader again(1000);
  ASSERT_EQ(Run(&result, &again), 1) << errorText;
  EXPECT_EQ(again.calls, 99);
  EXPECT_EQ(result.type, kNumSlotTag);
  EXPECT_EQ(result.number, 1.0);
}

TEST_F(RunCodeTest, NeverRunsPastTheLastInstruction) {
  // Code generation never fills index 100; if it is filled, the run must not go beyond.
  SetInstruction(*code, 0, kGotoCode, {100}, 0);
  SetInstruction(*code, 100, kPixelR, {NumConstRef(*code, 1, 0.0)}, Wf(1));
  CountingReader reader(1000);
  // No result is asked for, so this failure comes from the loop itself and not from the search for
  // a value.
  EXPECT_EQ(Run(nullptr, &reader), 0);
  EXPECT_STREQ(errorText, "実行コードの終端が見つかりません");
  // The instruction at 100 is still executed once; the run stops when it would move on to 101.
  EXPECT_EQ(reader.calls, 1);
}

// Records what it receives and tries to write through its argument pointers.
class RecordingReader : public PixelReader {
 public:
  int Read(std::uint32_t code, const void* const* args, double* result, char* errorText) override {
    receivedCode = code;
    // The argument array ends with a null pointer. The loop relies on that, and pointers has room
    // for eight arguments.
    for (count = 0; args[count] != nullptr; ++count) pointers[count] = args[count];
    // Both numbers are saved before the writes below change them, so a reader of this kind needs
    // at least two numeric arguments.
    first = *static_cast<const double*>(args[0]);
    second = *static_cast<const double*>(args[1]);
    *const_cast<double*>(static_cast<const double*>(args[0])) = 99.0;
    *const_cast<double*>(static_cast<const double*>(args[1])) = 98.0;
    // Failure is reported after the argument writes and leaves the result untouched.
    if (fail) {
      std::strcpy(errorText, "reader failed");
      return 0;
    }
    *result = 42.0;
    return 1;
  }
  bool fail = false;
  std::uint32_t receivedCode = 0;
  int count = 0;
  const void* pointers[8] = {};
  double first = 0.0, second = 0.0;
};

// One argument of each kind is passed, a variable, a numeric constant and a text, to show which of
// them the reader can change. The reader overwrites the first two with 99 and 98.
TEST_F(RunCodeTest, HandsThePixelReaderCopiesOfNumbersAndPointersToTexts) {
  machine->numVars[1].value = 7.0;
  const ValueRef constant = NumConstRef(*code, 1, 2.5);
  const ValueRef text = StrConstRef(*code, 1, "abc");
  SetInstruction(*code, 0, kGreenPixelCode, {NumVarRef(1), constant, text}, Wf(3));
  RecordingReader reader;
  RunResult result;
  ASSERT_EQ(Run(&result, &reader), 1) << errorText;
  EXPECT_EQ(reader.receivedCode, static_cast<std::uint32_t>(kGreenPixelCode));
  ASSERT_EQ(reader.count, 3);
  EXPECT_EQ(reader.first, 7.0);
  EXPECT_EQ(reader.second, 2.5);
  // The text is compared by address: the reader gets the constant's own storage, without a copy.
  EXPECT_EQ(reader.pointers[2], static_cast<const void*>(code->strConsts[1].text));
  // Its writes went to the copies only.
  EXPECT_EQ(machine->numVars[1].value, 7.0);
  EXPECT_EQ(code->numConsts[1].value, 2.5);
  // The 42 goes into the slot named by the instruction and from there into the result, since this
  // is the last instruction.
  EXPECT_EQ(machine->wf[3], 42.0);
  EXPECT_EQ(result.number, 42.0);
}

TEST_F(RunCodeTest, AFailingPixelReaderEndsTheRunWithItsMessage) {
  SetInstruction(*code, 0, kPixelR, {Wf(1), Wf(2)}, Wf(3));
  // If the failure were ignored, this goto would loop until the step limit and a different message
  // would appear.
  SetInstruction(*code, 1, kGotoCode, {0}, 0);
  RecordingReader reader;
  reader.fail = true;
  EXPECT_EQ(Run(nullptr, &reader), 0);
  EXPECT_STREQ(errorText, "reader failed");
  int index = 0;
  // Called directly, a failed read also leaves index on its instruction instead of moving to the
  // next.
  EXPECT_EQ(CallPixelReader(*machine, *code, index, reader, errorText), 0);
  EXPECT_EQ(index, 0);
}

// With a null reader a pixel code is treated like any other operation code and ends the run as
// unsupported; it is not skipped.
TEST_F(RunCodeTest, PixelCodesWithoutAReaderGoToTheBuiltIns) {
  SetInstruction(*code, 0, kPixelR, {Wf(1), Wf(2)}, Wf(3));
  EXPECT_EQ(Run(nullptr, nullptr), 0);
  EXPECT_STREQ(errorText, "サポートしていない命令が含まれています");
}

TEST_F(RunCodeTest, DeliversAStringValue) {
  SetInstruction(*code, 0, kCopyStrCode, {StrConstRef(*code, 2, "変換"), NoOperand}, Ws(4));
  RunResult result;
  result.number = 5.0;
  ASSERT_EQ(Run(&result, nullptr), 1) << errorText;
  EXPECT_EQ(result.type, kStrSlotTag);
  EXPECT_EQ(result.number, 0.0);
  EXPECT_STREQ(result.text, "変換");
}

TEST_F(RunCodeTest, RefusesAValueOutsideTheWorkSlots) {
  // The init itself succeeds, as it clears its operand Wf(1). Ws(70) is merely the result
  // reference, which matters once a value is wanted, so the second run, with no result, passes.
  SetInstruction(*code, 0, kInitCode, {Wf(1)}, Ws(70));
  RunResult result;
  EXPECT_EQ(Run(&result, nullptr), 0);
  EXPECT_STREQ(errorText, "サポートしていない命令が含まれています");
  EXPECT_EQ(Run(nullptr, nullptr), 1) << errorText;  // run for its effects only
}

}  // namespace
}  // namespace pixmuta::vm::test
