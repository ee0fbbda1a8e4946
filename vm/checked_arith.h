#pragma once
// Numeric arithmetic that refuses results beyond 1e19 in magnitude.

namespace pixmuta::vm {

constexpr double kRangeLimit = 1e19;

// operation: '+', '-', '*', '/', '%' or '^'. a and b are copies, so result may point at
// the storage of either operand. result is written only on success, errorText only on
// failure.
[[nodiscard]] bool CheckedArith(char operation, double a, double b, double* result,
                                char* errorText);

}  // namespace pixmuta::vm
