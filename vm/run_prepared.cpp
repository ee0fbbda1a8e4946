// The dispatch loop over a PreparedCode.

#include <algorithm>
#include <cmath>

#include "vm/assertion.h"
#include "vm/checked_arith.h"
#include "vm/code_end.h"
#include "vm/error_text.h"
#include "vm/execute_instruction.h"
#include "vm/extreme_value.h"
#include "vm/fast_arith.h"
#include "vm/math_value.h"
#include "vm/prepared_code.h"
#include "vm/run_code.h"
#include "vm/stop_request.h"

namespace pixmuta::vm {

namespace {

// FastAdd is tried first. Only when it returns false does CheckedArith redo the sum, and then it
// alone decides between a value and an error message. Subtract, Multiply and Divide follow the
// same pattern.
inline bool Add(double a, double b, double* out, char* errorText) {
  return FastAdd(a, b, out) || CheckedArith('+', a, b, out, errorText);
}

inline bool Subtract(double a, double b, double* out, char* errorText) {
  return FastSubtract(a, b, out) || CheckedArith('-', a, b, out, errorText);
}

inline bool Multiply(double a, double b, double* out, char* errorText) {
  return FastMultiply(a, b, out) || CheckedArith('*', a, b, out, errorText);
}

inline bool Divide(double a, double b, double* out, char* errorText) {
  return FastDivide(a, b, out) || CheckedArith('/', a, b, out, errorText);
}

inline double Truth(bool holds) { return holds ? 1.0 : 0.0; }

// The look at the step limit and the stop request once `done` steps have run, s being the
// step to run next: the steps to run until the next look, or 0 with the message of the
// failure. Kept out of the loop, which it would slow down.
[[gnu::noinline]] long LookAtLimits(const PreparedStep& s, const Machine& machine, long done,
                                    char* errorText) {
  // As in RunCode: a step past the array is reported before the step limit and the stop
  // request.
  if (s.kind == StepKind::kPastEnd) return FailNoCodeEnd(errorText);
  if (done >= kStepLimit) {
    SetError(errorText, "実行ステップ回数が多すぎます");
    return 0;
  }
  if (StopRequested(machine)) return FailStopped(errorText);
  return std::min(kStopCheckSteps, kStepLimit - done);
}

// A pixel operation through the reader (or, without one, as the reference runs it): the
// step to go on at, or nullptr with the message of the failure.
inline const PreparedStep* ThroughReader(const PreparedCode& prepared, const PreparedStep& st,
                                         PixelReader* reader, char* errorText) {
  int index = st.index;
  const int ok = reader != nullptr
                     ? CallPixelReader(*prepared.machine, *prepared.code, index, *reader, errorText)
                     : ExecuteInstruction(*prepared.machine, *prepared.code, index, errorText);
  return ok ? prepared.steps + index : nullptr;
}

// Runs the steps from instruction 0 to an empty one, which it gives, or nullptr with the
// message of the failure.
inline const PreparedStep* RunSteps(const PreparedCode& prepared, PixelReader* reader,
                                    char* errorText) {
  Machine& machine = *prepared.machine;
  const ExecCode& code = *prepared.code;
  const PreparedStep* const steps = prepared.steps;
  const PreparedStep* s = steps;
  const PixelRows* const rows = reader != nullptr ? reader->Rows() : nullptr;
  long done = kStopCheckSteps;  // the steps run at the next look at the limits
  long left = done;             // steps until then
  for (;;) {
    // The kPastEnd step after the last ends every run that steps on from it.
    PIXMUTA_ASSERT(s >= steps && s <= steps + kCodeCount);
    const PreparedStep& st = *s;
    switch (st.kind) {
      case StepKind::kEnd: return s;
      case StepKind::kPastEnd: FailNoCodeEnd(errorText); return nullptr;
      case StepKind::kInstruction: {
        int index = st.index;
        if (!ExecuteInstruction(machine, code, index, errorText)) return nullptr;
        s = steps + index;
        break;
      }
      case StepKind::kControl: {
        int index = st.index;
        if (!ControlStep(machine, code, index, errorText)) return nullptr;
        s = steps + index;
        break;
      }
      case StepKind::kImageRead:
        if (rows != nullptr && rows->images != nullptr) {
          const PixelRows* image = NumberedImage(rows->images, rows->imageCount, *st.c);
          const double x = *st.a;
          const double y = *st.b;
          // Outside the image, or of no image, the reader fails without a message.
          if (image == nullptr || !InPixelRange(x, image->width) ||
              !InPixelRange(y, image->height)) {
            return nullptr;
          }
          *st.out = PixelByte(*image, st.channel, x, y);
          ++s;
        } else {
          s = ThroughReader(prepared, st, reader, errorText);
          if (s == nullptr) return nullptr;
        }
        break;
      case StepKind::kImageSize:
        if (rows != nullptr && rows->images != nullptr) {
          const PixelRows* image = NumberedImage(rows->images, rows->imageCount, *st.a);
          if (image == nullptr) return nullptr;  // as the reader, without a message
          *st.out = st.channel == 0 ? image->width : image->height;
          ++s;
        } else {
          s = ThroughReader(prepared, st, reader, errorText);
          if (s == nullptr) return nullptr;
        }
        break;
      case StepKind::kPixelRead:
        if (rows != nullptr) {
          const double x = *st.a;
          const double y = *st.b;
          // Outside the image the reader fails without a message.
          if (!InPixelRange(x, rows->width) || !InPixelRange(y, rows->height)) return nullptr;
          *st.out = PixelByte(*rows, st.channel, x, y);
          ++s;
          break;
        }
        [[fallthrough]];
      case StepKind::kPixelNumbers:
        if (reader != nullptr) {
          // Copies, so the reader cannot change a variable.
          const double copies[2] = {*st.a, *st.b};
          const void* args[3] = {&copies[0], &copies[1], nullptr};
          args[st.argCount] = nullptr;
          if (!reader->Read(code.code[st.index].code, args, st.out, errorText)) return nullptr;
          ++s;
          break;
        }
        [[fallthrough]];
      case StepKind::kPixel: {
        int index = st.index;
        const int ok = reader != nullptr ? CallPixelReader(machine, code, index, *reader, errorText)
                                         : ExecuteInstruction(machine, code, index, errorText);
        if (!ok) return nullptr;
        s = steps + index;
        break;
      }
      case StepKind::kGoto: s = steps + st.target[0]; break;
      case StepKind::kIfNumber: {
        const double v = *st.a;
        s = steps + (!std::isnan(v) && v != 0.0 ? st.target[0] : st.target[1]);
        break;
      }
      case StepKind::kInitNumber:
        *st.var = 0.0;
        ++s;
        break;
      case StepKind::kCopy:
        *st.out = *st.a;
        ++s;
        break;
      case StepKind::kNegate:
        *st.out = -*st.b;
        ++s;
        break;
      case StepKind::kAssign:
        *st.var = *st.b;
        *st.out = *st.var;
        ++s;
        break;
      case StepKind::kAdd:
        if (!Add(*st.a, *st.b, st.out, errorText)) return nullptr;
        ++s;
        break;
      case StepKind::kSub:
        if (!Subtract(*st.a, *st.b, st.out, errorText)) return nullptr;
        ++s;
        break;
      case StepKind::kMul:
        if (!Multiply(*st.a, *st.b, st.out, errorText)) return nullptr;
        ++s;
        break;
      case StepKind::kDiv:
        if (!Divide(*st.a, *st.b, st.out, errorText)) return nullptr;
        ++s;
        break;
      case StepKind::kMod:
        if (!CheckedArith('%', *st.a, *st.b, st.out, errorText)) return nullptr;
        ++s;
        break;
      case StepKind::kPow:
        if (!CheckedArith('^', *st.a, *st.b, st.out, errorText)) return nullptr;
        ++s;
        break;
      case StepKind::kAddAssign:
        if (!Add(*st.var, *st.b, st.var, errorText)) return nullptr;
        *st.out = *st.var;
        ++s;
        break;
      case StepKind::kSubAssign:
        if (!Subtract(*st.var, *st.b, st.var, errorText)) return nullptr;
        *st.out = *st.var;
        ++s;
        break;
      case StepKind::kMulAssign:
        if (!Multiply(*st.var, *st.b, st.var, errorText)) return nullptr;
        *st.out = *st.var;
        ++s;
        break;
      case StepKind::kDivAssign:
        if (!Divide(*st.var, *st.b, st.var, errorText)) return nullptr;
        *st.out = *st.var;
        ++s;
        break;
      case StepKind::kPostInc: {
        const double old = *st.var;
        *st.out = old;
        if (!Add(old, 1, st.var, errorText)) return nullptr;
        ++s;
        break;
      }
      case StepKind::kPostDec: {
        const double old = *st.var;
        *st.out = old;
        if (!Subtract(old, 1, st.var, errorText)) return nullptr;
        ++s;
        break;
      }
      case StepKind::kPreInc:
        if (!Add(*st.var, 1, st.var, errorText)) return nullptr;
        *st.out = *st.var;
        ++s;
        break;
      case StepKind::kPreDec:
        if (!Subtract(*st.var, 1, st.var, errorText)) return nullptr;
        *st.out = *st.var;
        ++s;
        break;
#define PIXMUTA_FAST_UNARY(name, operand)
#define PIXMUTA_FAST_BINARY(name)
#define PIXMUTA_FAST_FUNCTION(name)
#define PIXMUTA_FAST_COMPARISON(name, op) \
  case StepKind::k##name:                 \
    *st.out = Truth(*st.a op * st.b);     \
    ++s;                                  \
    break;
#include "vm/fast_operations.def"
      case StepKind::kAndAlso:
        *st.out = Truth(*st.a != 0 && *st.b != 0);
        ++s;
        break;
      case StepKind::kOrElse:
        *st.out = Truth(*st.a != 0 || *st.b != 0);
        ++s;
        break;
      case StepKind::kNot:
        *st.out = Truth(*st.b == 0);
        ++s;
        break;
      case StepKind::kAbs:
        *st.out = std::fabs(*st.a);
        ++s;
        break;
      case StepKind::kFloor:
        *st.out = std::floor(*st.a);
        ++s;
        break;
      case StepKind::kMax:
        *st.out = TakeExtreme(*st.a, *st.b, true);
        ++s;
        break;
      case StepKind::kMin:
        *st.out = TakeExtreme(*st.a, *st.b, false);
        ++s;
        break;
      case StepKind::kHypot:
        if (!HypotValue(*st.a, *st.b, st.out, errorText)) return nullptr;
        ++s;
        break;
      case StepKind::kMath:
        if (!MathValue(static_cast<MathKind>(st.math), *st.a, st.out, errorText)) {
          return nullptr;
        }
        ++s;
        break;
    }
    if (--left == 0) {
      left = LookAtLimits(*s, machine, done, errorText);
      if (left == 0) return nullptr;
      done += left;
    }
  }
}

}  // namespace

// An end at index 0 means there was nothing to run, so the call succeeds and leaves result alone.
// A missing code end is reported only when a result is wanted.
int RunPrepared(const PreparedCode& prepared, RunResult* result, PixelReader* reader,
                char* errorText) {
  const PreparedStep* const end = RunSteps(prepared, reader, errorText);
  if (end == nullptr) return 0;
  if (end->index == 0 || result == nullptr) return 1;
  if (!prepared.hasEnd) return FailNoCodeEnd(errorText);
  return FillRunResult(*prepared.machine, prepared.endValue, *result, errorText);
}

int RunPreparedNumberByDispatch(const PreparedCode& prepared, PixelReader* reader, double& number,
                                char* errorText) {
  const PreparedStep* const end = RunSteps(prepared, reader, errorText);
  if (end == nullptr) return 0;
  if (end->index == 0) return 1;
  if (!prepared.hasEnd) return FailNoCodeEnd(errorText);
  if (prepared.endNumber != nullptr) {
    number = *prepared.endNumber;
    return 1;
  }
  // A text, or a value of no slot: what RunCode gives has the number 0.
  RunResult result;
  if (!FillRunResult(*prepared.machine, prepared.endValue, result, errorText)) return 0;
  number = result.number;
  return 1;
}

}  // namespace pixmuta::vm
