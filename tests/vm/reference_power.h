#pragma once
// The power of CheckedArith as it was first written, a logarithm taken before every pow to
// see whether the result fits: the reference the faster checks are compared with.

namespace pixmuta::vm::test {

// a ^ b as CheckedArith('^', ...) gives it: result written only on success, errorText
// only on failure.
bool ReferencePower(double a, double b, double* result, char* errorText);

}  // namespace pixmuta::vm::test
