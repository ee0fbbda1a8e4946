#pragma once
// The powers that CheckedArith('^') gives as std::pow(a, b) with no check that could refuse
// them: a non-negative exponent on a base of 0, or on a base from 1e-18 up that is at most 1
// or has an exponent of at most 1, or a whole non-negative exponent on a base from -1 to
// -1e-18 (the square of a difference such as 2*x/width-1). NaN operands are never plain.

#include <cmath>

namespace pixmuta::vm {

inline bool PowerPlainlyFits(double a, double b) {
  if (!(b >= 0)) return false;
  if (a == 0 || (a >= 1e-18 && (a <= 1 || b <= 1))) return true;
  return a >= -1 && a <= -1e-18 && std::floor(b) == b;
}

}  // namespace pixmuta::vm
