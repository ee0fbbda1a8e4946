#pragma once
// The built-in operations that ExecuteInstruction dispatches to, one group per file.
// Each returns nonzero on success; on failure errorText holds the message.

#include "vm/math_value.h"
#include "vm/operation.h"

namespace pixmuta::vm {

// copy_operations.cpp: the output operator @
[[nodiscard]] int CopyNumber(const Operation& op);
[[nodiscard]] int CopyString(const Operation& op);
[[nodiscard]] int CopyNothing(const Operation& op);

// numeric_ops.cpp. operation is one of + - * / % ^ (checked_arith.h).
enum class Comparison {
#define PIXMUTA_FAST_UNARY(name, operand)
#define PIXMUTA_FAST_BINARY(name)
#define PIXMUTA_FAST_FUNCTION(name)
#define PIXMUTA_FAST_COMPARISON(name, op) k##name,
#include "vm/fast_operations.def"
};
[[nodiscard]] int Arith(const Operation& op, char operation);
[[nodiscard]] int UnaryPlus(const Operation& op);
[[nodiscard]] int Negate(const Operation& op);
[[nodiscard]] int PostStep(const Operation& op, char operation);  // v++ and v--
[[nodiscard]] int PreStep(const Operation& op, char operation);   // ++v and --v
[[nodiscard]] int ArithAssign(const Operation& op, char operation);
[[nodiscard]] int Assign(const Operation& op);
[[nodiscard]] int Factorial(const Operation& op);
[[nodiscard]] int CompareNumbers(const Operation& op, Comparison comparison);
[[nodiscard]] int CompareStrings(const Operation& op, Comparison comparison);
[[nodiscard]] int Not(const Operation& op);
[[nodiscard]] int StrNot(const Operation& op);
[[nodiscard]] int AndAlso(const Operation& op);
[[nodiscard]] int OrElse(const Operation& op);

// math_functions.cpp (MathKind: vm/math_value.h)
[[nodiscard]] int MathFunction(const Operation& op, MathKind kind);
[[nodiscard]] int Hypot(const Operation& op);
[[nodiscard]] int Extreme(const Operation& op, bool largest);      // max and min
[[nodiscard]] int Bitwise(const Operation& op, char combination);  // '&', '|' or '^'

// random_functions.cpp
[[nodiscard]] int Rand(const Operation& op);
[[nodiscard]] int Srand(const Operation& op);

// string_functions.cpp
[[nodiscard]] int StringArithOp(const Operation& op, char operation);
[[nodiscard]] int StringArithAssign(const Operation& op, char operation);
[[nodiscard]] int StringAssign(const Operation& op);
[[nodiscard]] int Strcmp(const Operation& op);
[[nodiscard]] int Strlen(const Operation& op);
[[nodiscard]] int Strstr(const Operation& op);
[[nodiscard]] int ChangeCase(const Operation& op, bool upper);
[[nodiscard]] int Strrev(const Operation& op);
[[nodiscard]] int Atof(const Operation& op);
[[nodiscard]] int Fcvt(const Operation& op);
[[nodiscard]] int FcvtDigits(const Operation& op);
[[nodiscard]] int Getstr(const Operation& op);

// date_functions.cpp
[[nodiscard]] int Getdate(const Operation& op);
[[nodiscard]] int Gettime(const Operation& op);
[[nodiscard]] int Getwday(const Operation& op);

// stack_functions.cpp
[[nodiscard]] int PushNumber(const Operation& op);
[[nodiscard]] int PushString(const Operation& op);
[[nodiscard]] int Fpop(const Operation& op);
[[nodiscard]] int Spop(const Operation& op);
[[nodiscard]] int PopNumberInto(const Operation& op);
[[nodiscard]] int PopStringInto(const Operation& op);

// definitions.cpp
[[nodiscard]] int DefineNumber(const Operation& op);
[[nodiscard]] int DefineString(const Operation& op);
[[nodiscard]] int Defunc(const Operation& op);

}  // namespace pixmuta::vm
