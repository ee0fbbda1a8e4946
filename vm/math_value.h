#pragma once
// The one-argument mathematical functions on a number alone, as MathFunction gives them, for
// the prepared executor and the block form to call the very same code the interpreter runs.

#include <cstdint>

namespace pixmuta::vm {

enum class MathKind {
  kAbs,
  kAcos,
  kAsin,
  kAtan,
  kCeil,
  kFloor,
  kCos,
  kSin,
  kTan,
  kCosh,
  kSinh,
  kTanh,
  kExp,
  kLog,
  kLog2,
  kLog10,
  kSqrt,
  kModf,
};

// The function of x into *number, and nonzero; or 0 with the message in errorText, leaving
// *number alone.
[[nodiscard]] int MathValue(MathKind kind, double x, double* number, char* errorText);

// hypot(a, b) into *number, as its four checked steps give it: a ^ 2, b ^ 2, their sum, and
// the sum ^ 0.5; or 0 with the first failing step's message, leaving *number alone.
[[nodiscard]] int HypotValue(double a, double b, double* number, char* errorText);

// The function an operation code carries, when it is one of these.
[[nodiscard]] bool FindMathKind(std::uint16_t code, MathKind& kind);

}  // namespace pixmuta::vm
