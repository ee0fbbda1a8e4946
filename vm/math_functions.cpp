// The mathematical functions and the bitwise functions.
#include <cmath>

#include "vm/builtins.h"
#include "vm/checked_arith.h"
#include "vm/error_text.h"
#include "vm/integer_conversion.h"

namespace pixmuta::vm {
namespace {

// cosh and sinh refuse arguments above ln(1e19) + ln(2).
const double kHyperbolicLimit = std::log(1e19) + std::log(2.0);
// Logarithms refuse arguments of this or less.
constexpr double kLogFloor = 1e-19;
// exp raises this constant, not the full-precision e.
constexpr double kExpBase = 2.7182818;

int Fail(const Operation& op, const char* message) {
  SetError(op.errorText, "%s", message);
  return 0;
}

}  // namespace

int MathFunction(const Operation& op, MathKind kind) {
  const double x = op.Num(0);
  switch (kind) {
    case MathKind::kAbs: return op.SetNumber(std::fabs(x));
    case MathKind::kAcos:
      if (x < -1 || x > 1) return Fail(op, "acosの引数は-1～1の範囲内です");
      return op.SetNumber(std::acos(x));
    case MathKind::kAsin:
      if (x < -1 || x > 1) return Fail(op, "asinの引数は-1～1の範囲内です");
      return op.SetNumber(std::asin(x));
    case MathKind::kAtan: return op.SetNumber(std::atan(x));
    case MathKind::kCeil: return op.SetNumber(std::ceil(x));
    case MathKind::kFloor: return op.SetNumber(std::floor(x));
    case MathKind::kCos: return op.SetNumber(std::cos(x));
    case MathKind::kSin: return op.SetNumber(std::sin(x));
    case MathKind::kTan:
      return CheckedArith('/', std::sin(x), std::cos(x), op.number, op.errorText);
    case MathKind::kCosh:
      if (x > kHyperbolicLimit) return Fail(op, "オーバーフロー");
      return op.SetNumber(std::cosh(x));
    case MathKind::kSinh:
      if (x > kHyperbolicLimit) return Fail(op, "オーバーフロー");
      return op.SetNumber(std::sinh(x));
    case MathKind::kTanh: return op.SetNumber(std::tanh(x));
    case MathKind::kExp: return CheckedArith('^', kExpBase, x, op.number, op.errorText);
    case MathKind::kLog:
      if (x <= kLogFloor) return Fail(op, "オーバーフロー");
      return op.SetNumber(std::log(x));
    case MathKind::kLog2:
      if (x <= kLogFloor) return Fail(op, "オーバーフロー");
      return CheckedArith('/', std::log(x), std::log(2.0), op.number, op.errorText);
    case MathKind::kLog10:
      if (x <= kLogFloor) return Fail(op, "オーバーフロー");
      return op.SetNumber(std::log10(x));
    case MathKind::kSqrt:
      if (x < 0) return Fail(op, "負の平方根を計算しようとしました");
      return op.SetNumber(std::sqrt(x));
    case MathKind::kModf: {
      double integral = 0;
      return op.SetNumber(std::modf(x, &integral));
    }
  }
  return FailUnsupported(op.errorText);
}

int Hypot(const Operation& op) {
  double p = 0;
  double q = 0;
  double s = 0;
  if (!CheckedArith('^', op.Num(0), 2, &p, op.errorText)) return 0;
  if (!CheckedArith('^', op.Num(1), 2, &q, op.errorText)) return 0;
  if (!CheckedArith('+', p, q, &s, op.errorText)) return 0;
  return CheckedArith('^', s, 0.5, op.number, op.errorText);
}

int Extreme(const Operation& op, bool largest) {
  double m = op.Num(0);
  for (int i = 1; i < kOperandCount && op.Ref(i) != 0; ++i) {
    const double value = op.Num(i);
    if (largest ? value > m : value < m) m = value;
  }
  return op.SetNumber(m);
}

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
