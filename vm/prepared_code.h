#pragma once
// PreparedCode: an ExecCode made ready to run many times on one Machine. Each operand is
// resolved once to the storage it names and each instruction's handler is chosen ahead by
// its operation and operand types, so a run is a flat dispatch loop over resolved steps.
// RunPrepared gives what RunCode gives for the same machine and code: the same values, the
// same failures with the same messages, the same step counting and limit, and the same
// state left behind. Whatever has no fast handler (strings, stacks, definitions, most
// functions, any operand or result out of the ordinary) runs through the reference
// ExecuteInstruction and ControlStep, so the two cannot drift apart there.

#include <cstdint>

#include "vm/exec_code.h"
#include "vm/fast_arith.h"
#include "vm/machine.h"
#include "vm/value_ref.h"

namespace pixmuta::vm {

enum class StepKind : std::uint8_t {
  kEnd,           // an empty instruction: the run ends here
  kPastEnd,       // index 101, reached only by stepping on from a filled instruction 100
  kInstruction,   // through ExecuteInstruction
  kControl,       // through ControlStep
  kPixel,         // a pixel operation: CallPixelReader when there is a reader, else as kInstruction
  kPixelNumbers,  // the same with at most two numeric operands, resolved
  kPixelRead,     // R, G or B of two numeric operands: read in place when the reader has rows
  kImageRead,     // R, G or B of three: read in place when the reader's rows name their images
  kImageSize,     // width(n) or height(n): read in place when the reader's rows name their images
  kGoto,
  kIfNumber,
  kInitNumber,
  kAssign,
  kAddAssign,
  kSubAssign,
  kMulAssign,
  kDivAssign,
  kPostInc,
  kPostDec,
  kPreInc,
  kPreDec,
// Then those the block form runs too.
#define PIXMUTA_FAST_NAME(name) k##name,
#include "vm/fast_operations.def"
};

// The kinds the block form leaves to the prepared executor, for a switch to name at once:
// PIXMUTA_STEPS_OUTSIDE_BLOCKS(MACRO) gives MACRO(End) MACRO(PastEnd) and so on.
#define PIXMUTA_STEPS_OUTSIDE_BLOCKS(step)                                               \
  step(End) step(PastEnd) step(Instruction) step(Control) step(Pixel) step(PixelNumbers) \
      step(Goto) step(IfNumber)
#define PIXMUTA_STEP_CASE(name) case StepKind::k##name:

struct PreparedStep {
  StepKind kind = StepKind::kEnd;
  std::uint8_t argCount = 0;    // kPixelNumbers: the operands before the first 0
  std::uint16_t index = 0;      // this step's instruction
  std::uint8_t target[2] = {};  // kGoto, kIfNumber: the instructions to go on at
  std::uint8_t channel = 0;     // kPixelRead, kImageRead: the channel's byte in a pixel;
                                // kImageSize: 0 for the width, 1 for the height
  std::uint8_t math = 0;        // kMath: the function's MathKind
  // The numeric operands and the result slot: never null in a fast handler (PrepareCode
  // asserts it).
  const double* a = nullptr;
  const double* b = nullptr;
  const double* c = nullptr;  // kImageRead: the image's number
  double* out = nullptr;
  double* var = nullptr;  // the variable an assignment or step writes
};

static_assert(kCodeCount <= 256, "a jump target is a byte");

struct PreparedCode {
  Machine* machine = nullptr;
  const ExecCode* code = nullptr;
  PreparedStep steps[kCodeCount + 1];
  // What FindCodeEnd gives, found once.
  int hasEnd = 0;
  ValueRef endValue = 0;
  const double* endNumber = nullptr;  // the work slot of the value when it is a number
  // The code is one copy or arithmetic step that gives the value (r, 255-r, x*2, ...).
  bool singleStep = false;
};

// machine and code must stay where they are while the prepared form is used, and the code
// must not change after it is prepared. Allocates nothing.
void PrepareCode(Machine& machine, const ExecCode& code, PreparedCode& prepared);

// RunCode(*prepared.machine, *prepared.code, result, reader, errorText), faster.
[[nodiscard]] int RunPrepared(const PreparedCode& prepared, RunResult* result, PixelReader* reader,
                              char* errorText);

// RunPrepared for a caller that wants only the number of the result: gives its success
// flag and, on success, sets number to what result.number would be, leaving it alone when
// RunPrepared would leave the result alone (a code without instructions).
[[nodiscard]] int RunPreparedNumberByDispatch(const PreparedCode& prepared, PixelReader* reader,
                                              double& number, char* errorText);

// The same, with a single-step code done in place where its operands allow.
[[nodiscard]] inline int RunPreparedNumber(const PreparedCode& prepared, PixelReader* reader,
                                           double& number, char* errorText) {
  if (prepared.singleStep) {
    const PreparedStep& st = prepared.steps[0];
    // PrepareCode makes a single step only of these kinds.
    bool done = false;
    if (st.kind == StepKind::kCopy) {
      *st.out = *st.a;
      done = true;
    } else if (st.kind == StepKind::kAdd) {
      done = FastAdd(*st.a, *st.b, st.out);
    } else if (st.kind == StepKind::kSub) {
      done = FastSubtract(*st.a, *st.b, st.out);
    } else if (st.kind == StepKind::kMul) {
      done = FastMultiply(*st.a, *st.b, st.out);
    } else if (st.kind == StepKind::kDiv) {
      done = FastDivide(*st.a, *st.b, st.out);
    }
    if (done) {
      number = *st.out;
      return 1;
    }
  }
  return RunPreparedNumberByDispatch(prepared, reader, number, errorText);
}

}  // namespace pixmuta::vm
