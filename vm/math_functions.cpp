// The mathematical functions and the bitwise functions.
#include <cmath>

#include "vm/builtins.h"
#include "vm/checked_arith.h"
#include "vm/error_text.h"
#include "vm/extreme_value.h"
#include "vm/integer_conversion.h"
#include "vm/op_codes.h"

namespace pixmuta::vm {
namespace {

// cosh and sinh refuse arguments beyond ±(ln(1e19) + ln(2)), where they pass ±1e19.
const double kHyperbolicLimit = std::log(1e19) + std::log(2.0);
// Logarithms refuse arguments of this or less.
constexpr double kLogFloor = 1e-19;
// exp raises this constant, not the full-precision e.
constexpr double kExpBase = 2.7182818;

// The message is passed as an argument to "%s", so a percent sign in it is printed as it stands.
// The 0 is the failure value that callers return directly, and the number they were given stays
// unwritten.
int Fail(char* errorText, const char* message) {
  SetError(errorText, "%s", message);
  return 0;
}

int Set(double* number, double value) {
  *number = value;
  return 1;
}

}  // namespace

int MathValue(MathKind kind, double x, double* number, char* errorText) {
  switch (kind) {
    case MathKind::kAbs: return Set(number, std::fabs(x));
    case MathKind::kAcos:
      if (x < -1 || x > 1) return Fail(errorText, "acosの引数は-1～1の範囲内です");
      return Set(number, std::acos(x));
    case MathKind::kAsin:
      if (x < -1 || x > 1) return Fail(errorText, "asinの引数は-1～1の範囲内です");
      return Set(number, std::asin(x));
    case MathKind::kAtan: return Set(number, std::atan(x));
    case MathKind::kCeil: return Set(number, std::ceil(x));
    case MathKind::kFloor: return Set(number, std::floor(x));
    case MathKind::kCos: return Set(number, std::cos(x));
    case MathKind::kSin: return Set(number, std::sin(x));
    case MathKind::kTan: return CheckedArith('/', std::sin(x), std::cos(x), number, errorText);
    case MathKind::kCosh:
      if (std::fabs(x) > kHyperbolicLimit) return Fail(errorText, "オーバーフロー");
      return Set(number, std::cosh(x));
    case MathKind::kSinh:
      if (std::fabs(x) > kHyperbolicLimit) return Fail(errorText, "オーバーフロー");
      return Set(number, std::sinh(x));
    case MathKind::kTanh: return Set(number, std::tanh(x));
    case MathKind::kExp: return CheckedArith('^', kExpBase, x, number, errorText);
    case MathKind::kLog:
      if (x <= kLogFloor) return Fail(errorText, "オーバーフロー");
      return Set(number, std::log(x));
    case MathKind::kLog2:
      if (x <= kLogFloor) return Fail(errorText, "オーバーフロー");
      return CheckedArith('/', std::log(x), std::log(2.0), number, errorText);
    case MathKind::kLog10:
      if (x <= kLogFloor) return Fail(errorText, "オーバーフロー");
      return Set(number, std::log10(x));
    case MathKind::kSqrt:
      if (x < 0) return Fail(errorText, "負の平方根を計算しようとしました");
      return Set(number, std::sqrt(x));
    case MathKind::kModf: {
      double integral = 0;
      return Set(number, std::modf(x, &integral));
    }
  }
  return FailUnsupported(errorText);
}

int MathFunction(const Operation& op, MathKind kind) {
  return MathValue(kind, op.Num(0), op.number, op.errorText);
}

// A linear search of the pairs below. When it gives false, kind keeps its earlier value, so the
// caller must test the result before using it.
bool FindMathKind(std::uint16_t code, MathKind& kind) {
  struct Entry {
    OpCode code;
    MathKind kind;
  };
  static const Entry kEntries[] = {
      {kAbsCode, MathKind::kAbs},     {kAcosCode, MathKind::kAcos}, {kAsinCode, MathKind::kAsin},
      {kAtanCode, MathKind::kAtan},   {kCeilCode, MathKind::kCeil}, {kFloorCode, MathKind::kFloor},
      {kCosCode, MathKind::kCos},     {kSinCode, MathKind::kSin},   {kTanCode, MathKind::kTan},
      {kCoshCode, MathKind::kCosh},   {kSinhCode, MathKind::kSinh}, {kTanhCode, MathKind::kTanh},
      {kExpCode, MathKind::kExp},     {kLogCode, MathKind::kLog},   {kLog2Code, MathKind::kLog2},
      {kLog10Code, MathKind::kLog10}, {kSqrtCode, MathKind::kSqrt}, {kModfCode, MathKind::kModf},
  };
  for (const Entry& entry : kEntries) {
    if (entry.code == code) {
      kind = entry.kind;
      return true;
    }
  }
  return false;
}

int HypotValue(double a, double b, double* number, char* errorText) {
  double p = 0;
  double q = 0;
  double s = 0;
  if (!CheckedArith('^', a, 2, &p, errorText)) return 0;
  if (!CheckedArith('^', b, 2, &q, errorText)) return 0;
  if (!CheckedArith('+', p, q, &s, errorText)) return 0;
  return CheckedArith('^', s, 0.5, number, errorText);
}

int Hypot(const Operation& op) { return HypotValue(op.Num(0), op.Num(1), op.number, op.errorText); }

int Extreme(const Operation& op, bool largest) {
  double m = op.Num(0);
  for (int i = 1; i < kOperandCount && op.Ref(i) != 0; ++i) m = TakeExtreme(m, op.Num(i), largest);
  return op.SetNumber(m);
}

// Both operands become signed 32-bit integers first: 12 & 10 gives 8, 4294967295 wraps to -1, and
// a NaN counts as 0. The outcome goes back as a signed number, so it can be negative.
int Bitwise(const Operation& op, char combination) {
  const std::int32_t a = ToInt32(op.Num(0));
  const std::int32_t b = ToInt32(op.Num(1));
  std::int32_t outcome = 0;
  switch (combination) {
    case '&': outcome = a & b; break;
    case '|': outcome = a | b; break;
    case '^': outcome = a ^ b; break;
    default: return FailUnsupported(op.errorText);
  }
  return op.SetNumber(outcome);
}

}  // namespace pixmuta::vm
