// The dispatch loop over a PreparedCode.

#include <cmath>

#include "vm/checked_arith.h"
#include "vm/code_end.h"
#include "vm/error_text.h"
#include "vm/execute_instruction.h"
#include "vm/prepared_code.h"
#include "vm/run_code.h"

namespace pixmuta::vm {

namespace {

// Below these magnitudes the range checks of CheckedArith cannot fail, so the operation is
// done at once; anything else (large values, infinities, NaN) is left to CheckedArith.
constexpr double kSafeTerm = 1e18;    // a sum or difference stays below 1e19 in magnitude
constexpr double kSafeFactor = 1e9;   // a product stays below 1e19 in magnitude

inline bool Add(double a, double b, double* out, char* errorText) {
  if (std::fabs(a) <= kSafeTerm && std::fabs(b) <= kSafeTerm) {
    *out = a + b;
    return true;
  }
  return CheckedArith('+', a, b, out, errorText);
}

inline bool Subtract(double a, double b, double* out, char* errorText) {
  if (std::fabs(a) <= kSafeTerm && std::fabs(b) <= kSafeTerm) {
    *out = a - b;
    return true;
  }
  return CheckedArith('-', a, b, out, errorText);
}

inline bool Multiply(double a, double b, double* out, char* errorText) {
  if (std::fabs(a) <= kSafeFactor && std::fabs(b) <= kSafeFactor) {
    *out = a * b;
    return true;
  }
  return CheckedArith('*', a, b, out, errorText);
}

inline bool Divide(double a, double b, double* out, char* errorText) {
  // The quotient is refused only for divisors below 1 in magnitude.
  if (std::fabs(b) >= 1.0) {
    *out = a / b;
    return true;
  }
  return CheckedArith('/', a, b, out, errorText);
}

inline double Truth(bool holds) { return holds ? 1.0 : 0.0; }

int Finish(const PreparedCode& prepared, const PreparedStep* at, RunResult* result,
           char* errorText) {
  if (at->index == 0 || result == nullptr) return 1;
  if (!prepared.hasEnd) {
    SetError(errorText, "実行コードの終端が見つかりません");
    return 0;
  }
  return FillRunResult(*prepared.machine, prepared.endValue, *result, errorText);
}

}  // namespace

int RunPrepared(const PreparedCode& prepared, RunResult* result, PixelReader* reader,
                char* errorText) {
  Machine& machine = *prepared.machine;
  const ExecCode& code = *prepared.code;
  const PreparedStep* const steps = prepared.steps;
  const PreparedStep* s = steps;
  long count = 0;
  for (;;) {
    const PreparedStep& st = *s;
    switch (st.kind) {
      case StepKind::kEnd:
        return Finish(prepared, s, result, errorText);
      case StepKind::kPastEnd:
        SetError(errorText, "実行コードの終端が見つかりません");
        return 0;
      case StepKind::kInstruction: {
        int index = st.index;
        if (!ExecuteInstruction(machine, code, index, errorText)) return 0;
        s = steps + index;
        break;
      }
      case StepKind::kControl: {
        int index = st.index;
        if (!ControlStep(machine, code, index, errorText)) return 0;
        s = steps + index;
        break;
      }
      case StepKind::kPixel: {
        int index = st.index;
        const int ok = reader != nullptr
                           ? CallPixelReader(machine, code, index, *reader, errorText)
                           : ExecuteInstruction(machine, code, index, errorText);
        if (!ok) return 0;
        s = steps + index;
        break;
      }
      case StepKind::kPixelNumbers: {
        if (reader == nullptr) {
          int index = st.index;
          if (!ExecuteInstruction(machine, code, index, errorText)) return 0;
          s = steps + index;
          break;
        }
        // Copies, so the reader cannot change a variable.
        const double copies[2] = {*st.a, *st.b};
        const void* args[3] = {&copies[0], &copies[1], nullptr};
        args[st.argCount] = nullptr;
        if (!reader->Read(code.code[st.index].code, args, st.out, errorText)) return 0;
        ++s;
        break;
      }
      case StepKind::kGoto:
        s = steps + st.target[0];
        break;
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
        if (!Add(*st.a, *st.b, st.out, errorText)) return 0;
        ++s;
        break;
      case StepKind::kSub:
        if (!Subtract(*st.a, *st.b, st.out, errorText)) return 0;
        ++s;
        break;
      case StepKind::kMul:
        if (!Multiply(*st.a, *st.b, st.out, errorText)) return 0;
        ++s;
        break;
      case StepKind::kDiv:
        if (!Divide(*st.a, *st.b, st.out, errorText)) return 0;
        ++s;
        break;
      case StepKind::kMod:
        if (!CheckedArith('%', *st.a, *st.b, st.out, errorText)) return 0;
        ++s;
        break;
      case StepKind::kPow:
        if (!CheckedArith('^', *st.a, *st.b, st.out, errorText)) return 0;
        ++s;
        break;
      case StepKind::kAddAssign:
        if (!Add(*st.var, *st.b, st.var, errorText)) return 0;
        *st.out = *st.var;
        ++s;
        break;
      case StepKind::kSubAssign:
        if (!Subtract(*st.var, *st.b, st.var, errorText)) return 0;
        *st.out = *st.var;
        ++s;
        break;
      case StepKind::kMulAssign:
        if (!Multiply(*st.var, *st.b, st.var, errorText)) return 0;
        *st.out = *st.var;
        ++s;
        break;
      case StepKind::kDivAssign:
        if (!Divide(*st.var, *st.b, st.var, errorText)) return 0;
        *st.out = *st.var;
        ++s;
        break;
      case StepKind::kPostInc: {
        const double old = *st.var;
        *st.out = old;
        if (!Add(old, 1, st.var, errorText)) return 0;
        ++s;
        break;
      }
      case StepKind::kPostDec: {
        const double old = *st.var;
        *st.out = old;
        if (!Subtract(old, 1, st.var, errorText)) return 0;
        ++s;
        break;
      }
      case StepKind::kPreInc:
        if (!Add(*st.var, 1, st.var, errorText)) return 0;
        *st.out = *st.var;
        ++s;
        break;
      case StepKind::kPreDec:
        if (!Subtract(*st.var, 1, st.var, errorText)) return 0;
        *st.out = *st.var;
        ++s;
        break;
      case StepKind::kGreater:
        *st.out = Truth(*st.a > *st.b);
        ++s;
        break;
      case StepKind::kGreaterEqual:
        *st.out = Truth(*st.a >= *st.b);
        ++s;
        break;
      case StepKind::kLess:
        *st.out = Truth(*st.a < *st.b);
        ++s;
        break;
      case StepKind::kLessEqual:
        *st.out = Truth(*st.a <= *st.b);
        ++s;
        break;
      case StepKind::kEqual:
        *st.out = Truth(*st.a == *st.b);
        ++s;
        break;
      case StepKind::kNotEqual:
        *st.out = Truth(*st.a != *st.b);
        ++s;
        break;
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
      case StepKind::kMax: {
        double m = *st.a;
        const double v = *st.b;
        if (v > m) m = v;
        *st.out = m;
        ++s;
        break;
      }
      case StepKind::kMin: {
        double m = *st.a;
        const double v = *st.b;
        if (v < m) m = v;
        *st.out = m;
        ++s;
        break;
      }
    }
    // As in RunCode: a step past the array is reported before the step limit.
    if (++count >= kStepLimit) {
      if (s->kind == StepKind::kPastEnd) {
        SetError(errorText, "実行コードの終端が見つかりません");
      } else {
        SetError(errorText, "実行ステップ回数が多すぎます");
      }
      return 0;
    }
  }
}

}  // namespace pixmuta::vm
