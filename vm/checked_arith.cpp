#include "vm/checked_arith.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "vm/error_text.h"

namespace pixmuta::vm {
namespace {

constexpr double L = kRangeLimit;
// ln(1e19): the largest natural logarithm a power may reach.
const double kLambda = std::log(kRangeLimit);

bool Fail(char* errorText, const char* message) {
  SetError(errorText, "%s", message);
  return false;
}

bool Add(double a, double b, double* result, char* errorText) {
  if ((a > 0 && b > 0 && L - b < a) || (a < 0 && b < 0 && -L - b > a)) {
    return Fail(errorText, "加算オーバーフロー");
  }
  *result = a + b;
  return true;
}

bool Subtract(double a, double b, double* result, char* errorText) {
  if ((a > 0 && b < 0 && b + L < a) || (a < 0 && b > 0 && b - L > a)) {
    return Fail(errorText, "減算オーバーフロー");
  }
  *result = a - b;
  return true;
}

bool Multiply(double a, double b, double* result, char* errorText) {
  if (std::fabs(b) > 1 && std::fabs(a) > L / std::fabs(b)) {
    return Fail(errorText, "乗算オーバーフロー");
  }
  *result = a * b;
  return true;
}

bool Divide(double a, double b, double* result, char* errorText) {
  if (std::fabs(b) < 1 && std::fabs(a) > std::fabs(b) * L) {
    return Fail(errorText, "除算オーバーフロー");
  }
  *result = a / b;
  return true;
}

bool Remainder(double a, double b, double* result, char* errorText) {
  if (b == 0) return Fail(errorText, "剰余演算エラー");
  *result = std::fmod(a, b);
  return true;
}

// Whether std::log(x) > limit is false on the binary exponent of x alone: a finite x of
// exponent e is below 2^(e+1), so its logarithm is below (e+1) ln 2. The bound is taken with
// a margin far wider than the rounding of std::log and of the product, and near the limit
// the logarithm itself decides, so the answer is always the logarithm's.
bool LogExceeds(double x, double limit) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (biased != 0 && biased != 0x7ff) {
    constexpr double kLn2 = 0.6931471805599453;
    const double bound = (biased - 1022) * kLn2;
    if (bound * (1 + 1e-9) < limit) return false;
  }
  return std::log(x) > limit;
}

// Whether a raised to b may be computed. Bases of magnitude below 1 are judged by their
// reciprocal, which is formed (and must itself be in range) before the exponent is seen.
bool PowerFits(double a, double b, char* errorText) {
  const char* overflow = "べき乗演算オーバーフロー";
  if (a > 1 && b > 1) {
    if (LogExceeds(a, kLambda / b)) return Fail(errorText, overflow);
  } else if (a > 0 && a < 1) {
    double r = 0;
    if (!Divide(1, a, &r, errorText)) return Fail(errorText, overflow);
    if (b < -1 && LogExceeds(r, -(kLambda / b))) return Fail(errorText, overflow);
  } else if (a == 0 && b < 0) {
    return Fail(errorText, overflow);
  } else if (a < 0) {
    double integral = 0;
    std::modf(b, &integral);
    if (integral != b) return Fail(errorText, "べき乗演算エラー");
    if (a > -1) {
      double r = 0;
      if (!Divide(1, a, &r, errorText)) return Fail(errorText, overflow);
      if (b < -1 && LogExceeds(-r, -(kLambda / b))) return Fail(errorText, overflow);
    } else if (a < -1 && b > 0) {
      if (LogExceeds(-a, kLambda / b)) return Fail(errorText, overflow);
    }
  }
  return true;
}

bool Power(double a, double b, double* result, char* errorText) {
  if (!PowerFits(a, b, errorText)) return false;
  *result = std::pow(a, b);
  return true;
}

}  // namespace

bool CheckedArith(char operation, double a, double b, double* result, char* errorText) {
  switch (operation) {
    case '+': return Add(a, b, result, errorText);
    case '-': return Subtract(a, b, result, errorText);
    case '*': return Multiply(a, b, result, errorText);
    case '/': return Divide(a, b, result, errorText);
    case '%': return Remainder(a, b, result, errorText);
    case '^': return Power(a, b, result, errorText);
    default: return FailUnsupported(errorText);
  }
}

}  // namespace pixmuta::vm
