#pragma once
// String concatenation and removal within the 200-byte limit of a string value.

namespace pixmuta::vm {

// operation '+': left followed by right, failing beyond 200 bytes.
// operation '-': left with every occurrence of right removed, searching again from the
// start after each removal; an empty right leaves left as it is.
// Both operands are copied first, so result (at least 201 bytes) may be either of them.
// result is written only on success, errorText only on failure.
[[nodiscard]] bool StringArith(char operation, const char* left, const char* right, char* result,
                               char* errorText);

}  // namespace pixmuta::vm
