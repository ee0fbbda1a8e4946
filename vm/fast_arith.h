#pragma once
// The arithmetic of CheckedArith where its range checks cannot fail: below these
// magnitudes a sum, difference or product stays under 1e19, and a quotient is refused only
// for divisors below 1 in magnitude. Each gives false, writing nothing, when the operands
// are outside (large values, infinities, NaN), and the caller then asks CheckedArith.

#include <cmath>

namespace pixmuta::vm {

constexpr double kSafeTerm = 1e18;
constexpr double kSafeFactor = 1e9;

[[nodiscard]] inline bool FastAdd(double a, double b, double* out) {
  if (!(std::fabs(a) <= kSafeTerm && std::fabs(b) <= kSafeTerm)) return false;
  *out = a + b;
  return true;
}

[[nodiscard]] inline bool FastSubtract(double a, double b, double* out) {
  if (!(std::fabs(a) <= kSafeTerm && std::fabs(b) <= kSafeTerm)) return false;
  *out = a - b;
  return true;
}

[[nodiscard]] inline bool FastMultiply(double a, double b, double* out) {
  if (!(std::fabs(a) <= kSafeFactor && std::fabs(b) <= kSafeFactor)) return false;
  *out = a * b;
  return true;
}

[[nodiscard]] inline bool FastDivide(double a, double b, double* out) {
  if (!(std::fabs(b) >= 1.0)) return false;
  *out = a / b;
  return true;
}

}  // namespace pixmuta::vm
