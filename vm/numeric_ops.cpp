// Arithmetic, assignment, increment and decrement, factorial, comparison and logic.
#include <cstring>

#include "vm/builtins.h"
#include "vm/checked_arith.h"
#include "vm/error_text.h"

namespace pixmuta::vm {

// CheckedArith receives the result slot itself, and its return value becomes that of the
// operation.
int Arith(const Operation& op, char operation) {
  return CheckedArith(operation, op.Num(0), op.Num(1), op.number, op.errorText);
}

// Prefix operators find their operand in position 1, postfix ones in position 0.
int UnaryPlus(const Operation& op) {
  *op.number = op.Num(1);
  return 1;
}

int Negate(const Operation& op) {
  *op.number = -op.Num(1);
  return 1;
}

// The old value goes to the result before the variable changes: with x at 5 the result is 5 and x
// becomes 6. If the step is refused, the result slot has already been written.
int PostStep(const Operation& op, char operation) {
  double* v = op.Var(0).number;
  if (v == nullptr) return FailUnsupported(op.errorText);
  const double old = *v;
  *op.number = old;
  return CheckedArith(operation, old, 1, v, op.errorText);
}

// The variable is stepped first and then copied, so with x at 5 both become 6. A refused step
// leaves the result slot unwritten.
int PreStep(const Operation& op, char operation) {
  double* v = op.Var(1).number;
  if (v == nullptr) return FailUnsupported(op.errorText);
  if (!CheckedArith(operation, *v, 1, v, op.errorText)) return 0;
  *op.number = *v;
  return 1;
}

int ArithAssign(const Operation& op, char operation) {
  double* v = op.Var(0).number;
  if (v == nullptr) return FailUnsupported(op.errorText);
  // The right operand is read by value before the store, so x += x with x at 4 gives 8.
  if (!CheckedArith(operation, *v, op.Num(1), v, op.errorText)) return 0;
  *op.number = *v;
  return 1;
}

// The result repeats the stored value, which lets an assignment serve as an operand of another.
int Assign(const Operation& op) {
  double* v = op.Var(0).number;
  if (v == nullptr) return FailUnsupported(op.errorText);
  *v = op.Num(1);
  *op.number = *v;
  return 1;
}

// For 4 the product runs 1, 2, 6, 24. Zero, negative numbers and NaN skip the loop and give 1, and
// a fraction counts down to its whole part, so 4.5 also gives 24. For a large n the loop ends
// early, when CheckedArith refuses the product.
int Factorial(const Operation& op) {
  const double n = op.Num(0);
  double acc = 1;
  for (double i = 1; i <= n; i = i + 1) {
    if (!CheckedArith('*', acc, i, &acc, op.errorText)) return 0;
  }
  *op.number = acc;
  return 1;
}

namespace {

template <typename T>
bool Holds(Comparison comparison, T a, T b) {
  switch (comparison) {
#define PIXMUTA_FAST_UNARY(name, operand)
#define PIXMUTA_FAST_BINARY(name)
#define PIXMUTA_FAST_FUNCTION(name)
// clang-format off
#define PIXMUTA_FAST_COMPARISON(name, op) case Comparison::k##name: return a op b;
// clang-format on
#include "vm/fast_operations.def"
  }
  return false;
}

}  // namespace

int CompareNumbers(const Operation& op, Comparison comparison) {
  *op.number = Holds(comparison, op.Num(0), op.Num(1)) ? 1.0 : 0.0;
  return 1;
}

int CompareStrings(const Operation& op, Comparison comparison) {
  // strcmp compares the bytes as unsigned characters.
  const int order = std::strcmp(op.Str(0), op.Str(1));
  *op.number = Holds(comparison, order, 0) ? 1.0 : 0.0;
  return 1;
}

// Negative zero counts as zero and gives 1; a NaN is not equal to zero and gives 0.
int Not(const Operation& op) {
  *op.number = op.Num(1) == 0 ? 1.0 : 0.0;
  return 1;
}

// Only the first byte is tested, so the text "0" is not empty and gives 0.
int StrNot(const Operation& op) {
  *op.number = op.Str(1)[0] == '\0' ? 1.0 : 0.0;
  return 1;
}

// The && here skips just the reading of the second operand. Instructions that computed it earlier
// have already run, side effects included.
int AndAlso(const Operation& op) {
  *op.number = op.Num(0) != 0 && op.Num(1) != 0 ? 1.0 : 0.0;
  return 1;
}

int OrElse(const Operation& op) {
  *op.number = op.Num(0) != 0 || op.Num(1) != 0 ? 1.0 : 0.0;
  return 1;
}

}  // namespace pixmuta::vm
