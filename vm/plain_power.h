#pragma once
// The powers that CheckedArith('^') gives as std::pow(a, b) with no check that could refuse
// them: a non-negative exponent on a base of 0, or on a base from 1e-18 up that is at most 1
// or has an exponent of at most 1. NaN operands are never plain.

namespace pixmuta::vm {

inline bool PowerPlainlyFits(double a, double b) {
  return b >= 0 && (a == 0 || (a >= 1e-18 && (a <= 1 || b <= 1)));
}

}  // namespace pixmuta::vm
