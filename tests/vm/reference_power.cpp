/*
 * Sorts a ^ b by its base and exponent: PowerFits refuses what would pass kRangeLimit, and
 * ReferencePower calls pow once that check agrees.
 */
#include "reference_power.h"

#include <cmath>

#include "vm/checked_arith.h"
#include "vm/error_text.h"

namespace pixmuta::vm::test {
namespace {

constexpr double L = kRangeLimit;
const double kLambda = std::log(kRangeLimit);

bool Fail(char* errorText, const char* message) {
  SetError(errorText, "%s", message);
  return false;
}

bool Divide(double a, double b, double* result, char* errorText) {
  // A divisor of magnitude 1 or more cannot enlarge a. Multiplying by L rather than dividing lets
  // the test cope with b == 0.
  if (std::fabs(b) < 1 && std::fabs(a) > std::fabs(b) * L) {
    return Fail(errorText, "除算オーバーフロー");
  }
  *result = a / b;
  return true;
}

bool PowerFits(double a, double b, char* errorText) {
  const char* overflow = "べき乗演算オーバーフロー";
  if (a > 1 && b > 1) {
    // With b positive, a ^ b > L means log(a) > log(L) / b.
    if (std::log(a) > kLambda / b) return Fail(errorText, overflow);
  } else if (a > 0 && a < 1) {
    double r = 0;
    // A failed reciprocal leaves the division message in errorText; the power message replaces it.
    if (!Divide(1, a, &r, errorText)) return Fail(errorText, overflow);
    // b is negative, so the minus sign makes the bound positive: 0.1 ^ -3 compares log(10) with
    // kLambda / 3.
    if (b < -1 && std::log(r) > -(kLambda / b)) return Fail(errorText, overflow);
  } else if (a == 0 && b < 0) {
    return Fail(errorText, overflow);
  } else if (a < 0) {
    double integral = 0;
    std::modf(b, &integral);
    if (integral != b) return Fail(errorText, "べき乗演算エラー");
    if (a > -1) {
      double r = 0;
      if (!Divide(1, a, &r, errorText)) return Fail(errorText, overflow);
      if (b < -1 && std::log(-r) > -(kLambda / b)) return Fail(errorText, overflow);
    } else if (a < -1 && b > 0) {
      if (std::log(-a) > kLambda / b) return Fail(errorText, overflow);
    }
  }
  return true;
}

}  // namespace

bool ReferencePower(double a, double b, double* result, char* errorText) {
  if (!PowerFits(a, b, errorText)) return false;
  *result = std::pow(a, b);
  return true;
}

}  // namespace pixmuta::vm::test
